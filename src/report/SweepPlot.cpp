/*
 * Draws one panel per cell of a sweep, each with its own median and band of live counts and the
 * baseline's median for comparison. The constructor checks the sweep and names the cells; add and
 * leaveOut then sort the runs into cells, all sharing the checkpoints of the first run drawn.
 * write turns the stored counts into spreads, derives one pair of axes for all panels, and lets
 * PanelLayout settle the grid and write the heading before it draws the panels.
 */
#include "report/SweepPlot.hpp"

#include "report/ChartFrame.hpp"
#include "report/PanelLayout.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace orvik
{
namespace
{
// The first legend text in write names these percentiles in words, so the two must change
// together.
constexpr double lowShare = 0.1, highShare = 0.9;

constexpr const char* baselineColour = "#8c8c8c";
// Taken from PanelLayout because its writeTop draws the legend's swatch with the same colour and
// opacity.
constexpr const char* cellColour = PanelLayout::cellColour;
constexpr const char* bandOpacity = PanelLayout::bandOpacity;
constexpr const char* textColour = PanelLayout::textColour;

// Left of the panels, the y axis's labels and title.
constexpr double marginLeft = 80;
// PanelLayout computes the picture's size and the panels' total width from these same values, so
// the panels placed here fit the picture.
constexpr double panelsTop = PanelLayout::panelsTop, columnGap = PanelLayout::columnGap;

struct Spread
{
    double low, median, high;
};

std::string translate(double x, double y)
{
    return "translate(" + ChartFrame::coordinate(x) + "," + ChartFrame::coordinate(y) + ")";
}
} // namespace

SweepPlot::SweepPlot(const std::vector<std::string>& columns, const std::vector<std::vector<std::string>>& cellValues,
                     std::uint64_t baselineCell)
{
    if (cellValues.size() > mostCells)
        throw std::invalid_argument(refusal(cellValues.size()));
    // A sweep without cells passes with any baseline, so later code has to check for cells before
    // it reads cells[baseline].
    if (!cellValues.empty() && baselineCell >= cellValues.size())
        throw std::invalid_argument("the baseline, cell " + std::to_string(baselineCell) + ", is beyond the sweep's " +
                                    std::to_string(cellValues.size()) + " cells");
    baseline = static_cast<std::size_t>(baselineCell);
    const std::vector<std::string> names = labels(columns, cellValues);
    cells.resize(names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        cells[i].label = names[i];
}

std::string SweepPlot::refusal(std::uint64_t cellCount)
{
    return "--plot draws a sweep of at most " + std::to_string(mostCells) + " cells, a panel each, and this one has " +
           std::to_string(cellCount) + ": --compare C.csv sets every cell against the baseline";
}

// Names a cell only by the columns whose value differs between cells. With columns a and b and the
// cells 1, 5 and 2, 5 the labels are "a=1" and "a=2", as b never changes. The result has one label
// per cell, in the cells' order.
std::vector<std::string> SweepPlot::labels(const std::vector<std::string>& columns,
                                           const std::vector<std::vector<std::string>>& cellValues)
{
    // A column counts as varying as soon as one cell differs from the first. Without cells the
    // inner loop does not run, so front() is not reached on an empty list.
    std::vector<std::size_t> named;
    for (std::size_t column = 0; column < columns.size(); ++column)
        for (const std::vector<std::string>& values : cellValues)
            if (values.at(column) != cellValues.front().at(column))
            {
                named.push_back(column);
                break;
            }
    // One cell, or values that never change: the cells are told apart by nothing, so say all.
    if (named.empty())
        for (std::size_t column = 0; column < columns.size(); ++column)
            named.push_back(column);
    std::vector<std::string> result;
    for (std::size_t cell = 0; cell < cellValues.size(); ++cell)
    {
        std::string label;
        for (std::size_t column : named)
            label += (label.empty() ? "" : ", ") + columns[column] + "=" + cellValues[cell][column];
        // The label is empty only when there are no columns at all; the cell's number then stands
        // in.
        result.push_back(label.empty() ? "cell " + std::to_string(cell) : label);
    }
    return result;
}

void SweepPlot::add(std::uint64_t cell, const SpreadPlot::Run& run)
{
    // Both this check and the one on the ticks come before the cell is touched, so a refused run
    // adds no counts.
    if (cell >= cells.size())
        throw std::invalid_argument("a run of cell " + std::to_string(cell) + ", beyond the sweep's cells");
    // The ticks are shared by the whole sweep, not kept per cell: the first run of whichever cell
    // arrives first sets them, and write uses them for every panel.
    if (!anyDrawn)
    {
        ticks = run.ticks;
        anyDrawn = true;
    }
    else if (run.ticks != ticks)
        throw std::invalid_argument("a run's checkpoints differ from the other runs'");
    Cell& into = cells[cell];
    // A cell's lists are made at its first run. A cell that never gets one keeps an empty live,
    // which write relies on.
    if (into.live.empty())
        into.live.assign(ticks.size(), {});
    for (std::size_t i = 0; i < ticks.size(); ++i)
        into.live[i].push_back(run.live[i]);
    ++into.drawn;
}

void SweepPlot::leaveOut(std::uint64_t cell)
{
    if (cell >= cells.size())
        throw std::invalid_argument("a run of cell " + std::to_string(cell) + ", beyond the sweep's cells");
    ++cells[cell].leftOut;
}

// Left-out runs count towards the total. Four cells of 10 runs each read "10 seeds × 4 cells"; if
// one cell has only 9, the text becomes "39 runs in 4 cells".
std::string SweepPlot::title() const
{
    std::uint64_t runs = 0, leftOut = 0;
    bool even = true;
    for (const Cell& cell : cells)
    {
        runs += cell.drawn + cell.leftOut;
        leftOut += cell.leftOut;
        // Comparing each cell with the first is enough to show that all are equal.
        even = even && cell.drawn + cell.leftOut == cells.front().drawn + cells.front().leftOut;
    }
    std::ostringstream text;
    text << "Tessary colonies, ";
    const char* const cellWord = cells.size() == 1 ? " cell" : " cells";
    // A slice of a sweep (--shard) need not hold as many runs of every cell.
    if (even && !cells.empty())
    {
        // Exact, since every cell holds the same number of runs; the test for cells above also
        // prevents a division by zero.
        const std::uint64_t seeds = runs / cells.size();
        text << seeds << (seeds == 1 ? " seed" : " seeds") << " \u00d7 " << cells.size() << cellWord;
    }
    else
        text << runs << (runs == 1 ? " run" : " runs") << " in " << cells.size() << cellWord;
    if (leftOut > 0)
        text << " (" << leftOut << (leftOut == 1 ? " run" : " runs") << " incomplete, not drawn)";
    return text.str();
}

void SweepPlot::write(std::ostream& out) const
{
    // A cell without drawn runs has no lists here, so its spreads stay empty and quantile is not
    // called for it. Its spreads must not be indexed by checkpoint further down, hence the tests
    // of drawn.
    std::vector<std::vector<Spread>> spreads(cells.size());
    double maxValue = 1;
    for (std::size_t c = 0; c < cells.size(); ++c)
        for (std::vector<std::uint32_t> sorted : cells[c].live)
        {
            std::sort(sorted.begin(), sorted.end());
            const Spread spread{SpreadPlot::quantile(sorted, lowShare), SpreadPlot::quantile(sorted, 0.5),
                                SpreadPlot::quantile(sorted, highShare)};
            spreads[c].push_back(spread);
            maxValue = std::max(maxValue, spread.high);
        }
    std::uint64_t maxTicks = 1;
    for (std::uint32_t tick : ticks)
        maxTicks = std::max<std::uint64_t>(maxTicks, tick);
    // Shared axes: every panel reaches the largest 90th percentile of any cell.
    const std::uint64_t top = static_cast<std::uint64_t>(std::ceil(maxValue));
    const std::uint64_t yStep = ChartFrame::niceStep(top, 5);
    // Rounds the top up to a whole step so that the highest number sits on the frame's edge: a top
    // of 230 with a step of 50 gives 279 / 50 * 50 = 250.
    const std::uint64_t yMax = (top + yStep - 1) / yStep * yStep;
    // The x axis is not rounded up: it ends at the last tick, and the numbers stop at the last
    // multiple of the step within it.
    const std::uint64_t xStep = ChartFrame::niceStep(maxTicks, 4);

    std::vector<std::string> names;
    for (const Cell& cell : cells)
        names.push_back(cell.label);
    const PanelLayout layout(names, baseline, marginLeft);
    const double width = layout.width();
    const std::size_t columns = layout.columns();
    const std::size_t rows = layout.rows();
    const double titleBlock = layout.titleBlock();
    const double rowHeight = layout.rowHeight();
    const double panelsWidth = layout.panelsWidth();

    // Tests for cells first, because the baseline's index is valid only if there are any.
    const bool baselineDrawn = !cells.empty() && cells[baseline].drawn > 0;
    const std::string legend[] = {
        "median of the cell's seeds, in the band from their 10th to 90th percentile",
        "median of the baseline, " + (cells.empty() ? std::string() : cells[baseline].label) +
            (cells.empty() || baselineDrawn ? "" : " (none drawn)")};
    layout.writeTop(out, description, title(), legend, baselineColour, "2");

    // The axes' titles, once for all the panels.
    const double panelsBottom = panelsTop + static_cast<double>(rows) * rowHeight;
    // The label is turned about its own anchor point, so it stays centred on the panels' height at
    // x = 22.
    const double middle = panelsTop + (panelsBottom - panelsTop) / 2;
    out << "<text x=\"" << ChartFrame::coordinate(marginLeft + panelsWidth / 2) << "\" y=\""
        << ChartFrame::coordinate(panelsBottom + 4) << "\" text-anchor=\"middle\" font-size=\"14\">ticks</text>\n"
        << "<text x=\"22\" y=\"" << ChartFrame::coordinate(middle)
        << "\" text-anchor=\"middle\" font-size=\"14\" transform=\"rotate(-90 22 " << ChartFrame::coordinate(middle)
        << ")\">live ants</text>\n";

    auto x = [&](std::uint64_t tick) {
        return width * static_cast<double>(tick) / static_cast<double>(maxTicks);
    };
    // SVG's y grows downwards, so the scale is flipped: 0 falls on the panel's bottom edge and
    // yMax on its top. No percentile exceeds yMax, so the curves stay inside the frame.
    auto y = [&](double value) { return panelHeight * (1.0 - value / static_cast<double>(yMax)); };
    auto medianPoints = [&](std::size_t c) {
        std::string points;
        for (std::size_t i = 0; i < ticks.size(); ++i)
            points += (i ? " " : "") + ChartFrame::coordinate(x(ticks[i])) + ',' +
                      ChartFrame::coordinate(y(spreads[c][i].median));
        return points;
    };
    // Built once and reused, since all panels have the same size and axes and the points are
    // relative to the panel's corner.
    const std::string baselinePoints = baselineDrawn ? medianPoints(baseline) : std::string();

    for (std::size_t c = 0; c < cells.size(); ++c)
    {
        // Panels fill the grid row by row: with 3 columns, cell 4 lands in row 1, column 1.
        const std::size_t row = c / columns, column = c % columns;
        const double left = marginLeft + static_cast<double>(column) * (width + columnGap);
        const double plotTop = panelsTop + static_cast<double>(row) * rowHeight + titleBlock;
        // The axes' numbers where they are not a neighbour's: ticks under a
        // column's last panel, counts left of a row's first.
        const bool lastInColumn = c + columns >= cells.size();
        // Moves the origin to the plot's top left corner. The title lines and the counts therefore
        // lie at negative coordinates, outside the plot.
        out << "<g transform=\"" << translate(left, plotTop) << "\">\n";
        out << "<g fill=\"" << textColour << "\">\n";
        layout.writeTitle(out, c);
        if (column == 0)
            for (std::uint64_t v = 0; v <= yMax; v += yStep)
                out << "<text x=\"-8\" y=\"" << ChartFrame::coordinate(y(static_cast<double>(v)) + 4)
                    << "\" text-anchor=\"end\" font-size=\"11\">" << v << "</text>\n";
        // With 5 cells in 3 columns this holds for cells 2, 3 and 4: cell 2 is in the top row, but
        // has no panel below it.
        if (lastInColumn)
            for (std::uint64_t t = 0; t <= maxTicks; t += xStep)
                out << "<text x=\"" << ChartFrame::coordinate(x(t)) << "\" y=\"" << panelHeight + 16
                    << "\" text-anchor=\"middle\" font-size=\"11\">" << t << "</text>\n";
        out << "</g>\n<g stroke=\"#e6e6e6\" stroke-width=\"1\">\n";
        // Leaves out 0 and yMax, where the frame's rectangle already draws a line.
        for (std::uint64_t v = yStep; v < yMax; v += yStep)
        {
            const std::string at = ChartFrame::coordinate(y(static_cast<double>(v)));
            out << "<line x1=\"0\" y1=\"" << at << "\" x2=\"" << ChartFrame::coordinate(width) << "\" y2=\"" << at
                << "\"/>\n";
        }
        out << "</g>\n<rect width=\"" << ChartFrame::coordinate(width) << "\" height=\"" << panelHeight
            << "\" fill=\"none\" stroke=\"#b0b0b0\" stroke-width=\"1\"/>\n";
        // The band, then the baseline over it, then the cell's own median on top.
        if (cells[c].drawn > 0)
        {
            out << "<polygon fill=\"" << cellColour << "\" fill-opacity=\"" << bandOpacity
                << "\" stroke=\"none\" points=\"";
            for (std::size_t i = 0; i < ticks.size(); ++i)
                out << (i ? " " : "") << ChartFrame::coordinate(x(ticks[i])) << ','
                    << ChartFrame::coordinate(y(spreads[c][i].high));
            // Goes back along the low edge from right to left, which closes the band's outline
            // without crossing it.
            for (std::size_t i = ticks.size(); i-- > 0;)
                out << ' ' << ChartFrame::coordinate(x(ticks[i])) << ','
                    << ChartFrame::coordinate(y(spreads[c][i].low));
            out << "\"/>\n";
        }
        if (baselineDrawn)
            out << "<polyline fill=\"none\" stroke=\"" << baselineColour
                << "\" stroke-width=\"1.5\" stroke-linejoin=\"round\" points=\"" << baselinePoints << "\"/>\n";
        // A cell without runs still gets its panel, with the baseline if that was drawn, and a
        // note in place of its own line.
        if (cells[c].drawn > 0)
            out << "<polyline fill=\"none\" stroke=\"" << cellColour
                << "\" stroke-width=\"2\" stroke-linejoin=\"round\" points=\"" << medianPoints(c) << "\"/>\n";
        else
            out << "<text x=\"" << ChartFrame::coordinate(width / 2) << "\" y=\"" << panelHeight / 2
                << "\" text-anchor=\"middle\" fill=\"" << textColour << "\">(none drawn)</text>\n";
        out << "</g>\n";
    }
    out << "</svg>\n";
}
} // namespace orvik

#include "report/DiffPlot.hpp"

#include "report/ChartFrame.hpp"
#include "report/PanelLayout.hpp"
#include "report/SweepPlot.hpp"

#include <boost/math/distributions/students_t.hpp>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace orvik
{
namespace
{
constexpr const char* zeroColour = "#555555";
constexpr const char* cellColour = PanelLayout::cellColour;
constexpr const char* bandOpacity = PanelLayout::bandOpacity;
constexpr const char* textColour = PanelLayout::textColour;

// More than SweepPlot's, for the y axis's two-line title and signed labels.
constexpr double marginLeft = 100;
constexpr double panelsTop = PanelLayout::panelsTop, columnGap = PanelLayout::columnGap;

std::string translate(double x, double y)
{
    return "translate(" + ChartFrame::coordinate(x) + "," + ChartFrame::coordinate(y) + ")";
}

// A signed axis label: whole numbers as integers.
std::string label(double value)
{
    std::ostringstream text;
    text << static_cast<long long>(std::llround(value));
    return text.str();
}
} // namespace

DiffPlot::DiffPlot(const std::vector<std::string>& columns, const std::vector<std::vector<std::string>>& cellValues,
                   std::uint64_t baselineCell)
{
    if (const std::string refused = refusal(cellValues.size()); !refused.empty())
        throw std::invalid_argument(refused);
    if (baselineCell >= cellValues.size())
        throw std::invalid_argument("the baseline, cell " + std::to_string(baselineCell) + ", is beyond the sweep's " +
                                    std::to_string(cellValues.size()) + " cells");
    baseline = static_cast<std::size_t>(baselineCell);
    const std::vector<std::string> names = SweepPlot::labels(columns, cellValues);
    cells.resize(names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        cells[i].label = names[i];
}

std::string DiffPlot::refusal(std::uint64_t cellCount)
{
    if (cellCount < 2)
        return "--plot-diff sets each cell of a sweep against its baseline, and this one has " +
               std::to_string(cellCount) + (cellCount == 1 ? " cell" : " cells") +
               ": it needs at least two (--vary NAME=V1,V2,...)";
    if (cellCount > mostCells)
        return "--plot-diff draws a sweep of at most " + std::to_string(mostCells) +
               " cells, a panel each, and this one has " + std::to_string(cellCount) +
               ": --compare C.csv sets every cell against the baseline";
    return {};
}

void DiffPlot::add(std::uint64_t cell, std::uint32_t seed, const SpreadPlot::Run& run)
{
    if (cell >= cells.size())
        throw std::invalid_argument("a run of cell " + std::to_string(cell) + ", beyond the sweep's cells");
    if (!anyDrawn)
    {
        ticks = run.ticks;
        anyDrawn = true;
    }
    else if (run.ticks != ticks)
        throw std::invalid_argument("a run's checkpoints differ from the other runs'");
    if (!cells[cell].live.emplace(seed, run.live).second)
        throw std::invalid_argument("seed " + std::to_string(seed) + " twice in cell " + std::to_string(cell));
}

void DiffPlot::leaveOut(std::uint64_t cell)
{
    if (cell >= cells.size())
        throw std::invalid_argument("a run of cell " + std::to_string(cell) + ", beyond the sweep's cells");
    ++cells[cell].leftOut;
}

std::vector<DiffPlot::Point> DiffPlot::pointsOf(const std::vector<std::vector<double>>& differences)
{
    std::vector<Point> points;
    std::optional<double> tQuantile; // of the pairs' count, the same at every checkpoint
    std::size_t tCount = 0;
    for (const std::vector<double>& values : differences)
    {
        Point point;
        const std::size_t n = values.size();
        if (n == 0)
        {
            points.push_back(point);
            continue;
        }
        double sum = 0;
        for (double value : values)
            sum += value;
        point.mean = sum / static_cast<double>(n);
        if (n > 1)
        {
            double squares = 0;
            for (double value : values)
                squares += (value - point.mean) * (value - point.mean);
            const double sd = std::sqrt(squares / static_cast<double>(n - 1));
            if (!tQuantile || tCount != n)
            {
                // In double throughout, as the comparison's intervals are.
                using InDouble = boost::math::policies::policy<boost::math::policies::promote_double<false>>;
                const boost::math::students_t_distribution<double, InDouble> t(static_cast<double>(n - 1));
                tQuantile = boost::math::quantile(t, 0.975);
                tCount = n;
            }
            const double half = *tQuantile * sd / std::sqrt(static_cast<double>(n));
            point.low = point.mean - half;
            point.high = point.mean + half;
        }
        points.push_back(point);
    }
    return points;
}

std::string DiffPlot::title(std::uint64_t pairs) const
{
    std::uint64_t leftOut = 0;
    for (const Cell& cell : cells)
        leftOut += cell.leftOut;
    std::ostringstream text;
    text << "Tessary colonies against the baseline, " << pairs << (pairs == 1 ? " seed" : " seeds") << " \u00d7 "
         << cells.size() << " cells";
    if (leftOut > 0)
        text << " (" << leftOut << (leftOut == 1 ? " run" : " runs") << " incomplete, not paired)";
    return text.str();
}

void DiffPlot::write(std::ostream& out) const
{
    // Every cell's paired differences from the baseline at each checkpoint.
    const Cell& base = cells[baseline];
    std::vector<std::size_t> drawnCells;
    for (std::size_t c = 0; c < cells.size(); ++c)
        if (c != baseline)
            drawnCells.push_back(c);
    // The baseline keeps its panel, empty, so that every cell is where the sweep chart has it.
    const std::size_t panels = cells.size();
    std::vector<std::vector<Point>> points(cells.size());
    std::vector<std::uint64_t> pairsOf(cells.size(), 0);
    std::uint64_t mostPairs = 0;
    double lowest = 0, highest = 0;
    for (std::size_t c : drawnCells)
    {
        std::vector<std::vector<double>> differences(ticks.size());
        for (const auto& [seed, live] : cells[c].live)
        {
            const auto paired = base.live.find(seed);
            if (paired == base.live.end())
                continue;
            ++pairsOf[c];
            for (std::size_t i = 0; i < ticks.size(); ++i)
                differences[i].push_back(static_cast<double>(live[i]) - static_cast<double>(paired->second[i]));
        }
        mostPairs = std::max(mostPairs, pairsOf[c]);
        if (pairsOf[c] == 0)
            continue;
        points[c] = pointsOf(differences);
        for (const Point& p : points[c])
        {
            lowest = std::min({lowest, p.mean, p.low.value_or(p.mean)});
            highest = std::max({highest, p.mean, p.high.value_or(p.mean)});
        }
    }
    std::uint64_t maxTicks = 1;
    for (std::uint32_t tick : ticks)
        maxTicks = std::max<std::uint64_t>(maxTicks, tick);
    // Shared axes, zero among them, on whole steps either side.
    const double span = std::max(1.0, std::ceil(highest) - std::floor(lowest));
    const double yStep = static_cast<double>(ChartFrame::niceStep(static_cast<std::uint64_t>(span), 5));
    const double yMin = std::floor(lowest / yStep) * yStep;
    const double yMax = std::max(std::ceil(highest / yStep) * yStep, yMin + yStep);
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

    const std::string baselineName = "cell " + std::to_string(baseline);
    const std::string legend[] = {
        "mean over the seeds of the cell's live ants minus the baseline's, in its 95 % t interval",
        "no difference: the baseline, " + baselineName + ", " + base.label};
    layout.writeTop(out, description, title(mostPairs), legend, zeroColour, "1");

    // The axes' titles, once for all the panels: the quantity on two lines.
    const double panelsBottom = panelsTop + static_cast<double>(rows) * rowHeight;
    const double middle = panelsTop + (panelsBottom - panelsTop) / 2;
    out << "<text x=\"" << ChartFrame::coordinate(marginLeft + panelsWidth / 2) << "\" y=\""
        << ChartFrame::coordinate(panelsBottom + 4) << "\" text-anchor=\"middle\" font-size=\"14\">ticks</text>\n";
    const std::pair<int, std::string> yTitle[] = {{24, "difference in live ants"}, {42, "from " + baselineName}};
    for (const auto& [x, text] : yTitle)
        out << "<text x=\"" << x << "\" y=\"" << ChartFrame::coordinate(middle)
            << "\" text-anchor=\"middle\" font-size=\"14\" transform=\"rotate(-90 " << x << ' '
            << ChartFrame::coordinate(middle) << ")\">" << text << "</text>\n";

    auto x = [&](std::uint64_t tick) { return width * static_cast<double>(tick) / static_cast<double>(maxTicks); };
    auto y = [&](double value) { return panelHeight * (yMax - value) / (yMax - yMin); };

    for (std::size_t panel = 0; panel < panels; ++panel)
    {
        const std::size_t c = panel;
        const std::size_t row = panel / columns, column = panel % columns;
        const double left = marginLeft + static_cast<double>(column) * (width + columnGap);
        const double plotTop = panelsTop + static_cast<double>(row) * rowHeight + titleBlock;
        const bool lastInColumn = panel + columns >= panels;
        out << "<g transform=\"" << translate(left, plotTop) << "\">\n";
        out << "<g fill=\"" << textColour << "\">\n";
        layout.writeTitle(out, c);
        const auto steps = static_cast<long long>(std::llround((yMax - yMin) / yStep));
        if (column == 0)
            for (long long k = 0; k <= steps; ++k)
            {
                const double v = yMin + static_cast<double>(k) * yStep;
                out << "<text x=\"-8\" y=\"" << ChartFrame::coordinate(y(v) + 4)
                    << "\" text-anchor=\"end\" font-size=\"11\">" << label(v) << "</text>\n";
            }
        if (lastInColumn)
            for (std::uint64_t t = 0; t <= maxTicks; t += xStep)
                out << "<text x=\"" << ChartFrame::coordinate(x(t)) << "\" y=\"" << panelHeight + 16
                    << "\" text-anchor=\"middle\" font-size=\"11\">" << t << "</text>\n";
        out << "</g>\n<g stroke=\"#e6e6e6\" stroke-width=\"1\">\n";
        for (long long k = 1; k < steps; ++k)
        {
            const std::string at = ChartFrame::coordinate(y(yMin + static_cast<double>(k) * yStep));
            out << "<line x1=\"0\" y1=\"" << at << "\" x2=\"" << ChartFrame::coordinate(width) << "\" y2=\"" << at
                << "\"/>\n";
        }
        out << "</g>\n<rect width=\"" << ChartFrame::coordinate(width) << "\" height=\"" << panelHeight
            << "\" fill=\"none\" stroke=\"#b0b0b0\" stroke-width=\"1\"/>\n";
        // The band, then zero over it, then the mean on top.
        const std::vector<Point>& drawn = points[c];
        const bool banded = !drawn.empty() && std::all_of(drawn.begin(), drawn.end(), [](const Point& p) {
            return p.low.has_value();
        });
        if (banded)
        {
            out << "<polygon fill=\"" << cellColour << "\" fill-opacity=\"" << bandOpacity
                << "\" stroke=\"none\" points=\"";
            for (std::size_t i = 0; i < ticks.size(); ++i)
                out << (i ? " " : "") << ChartFrame::coordinate(x(ticks[i])) << ','
                    << ChartFrame::coordinate(y(*drawn[i].high));
            for (std::size_t i = ticks.size(); i-- > 0;)
                out << ' ' << ChartFrame::coordinate(x(ticks[i])) << ',' << ChartFrame::coordinate(y(*drawn[i].low));
            out << "\"/>\n";
        }
        const std::string zero = ChartFrame::coordinate(y(0));
        out << "<line x1=\"0\" y1=\"" << zero << "\" x2=\"" << ChartFrame::coordinate(width) << "\" y2=\"" << zero
            << "\" stroke=\"" << zeroColour << "\" stroke-width=\"1\"/>\n";
        if (c == baseline)
        {
            // Two short lines (a panel is only as wide as its widest title),
            // on the wider side of the zero line, clear of it.
            const double atZero = y(0);
            const double first = atZero <= panelHeight / 2 ? atZero + 24 : atZero - 28;
            for (const auto& [dy, text] : {std::pair{0, "the baseline:"}, std::pair{16, "differences are from it"}})
                out << "<text x=\"" << ChartFrame::coordinate(width / 2) << "\" y=\""
                    << ChartFrame::coordinate(first + dy) << "\" text-anchor=\"middle\" fill=\"" << textColour << "\">"
                    << text << "</text>\n";
        }
        else if (!drawn.empty())
        {
            out << "<polyline fill=\"none\" stroke=\"" << cellColour
                << "\" stroke-width=\"2\" stroke-linejoin=\"round\" points=\"";
            for (std::size_t i = 0; i < ticks.size(); ++i)
                out << (i ? " " : "") << ChartFrame::coordinate(x(ticks[i])) << ','
                    << ChartFrame::coordinate(y(drawn[i].mean));
            out << "\"/>\n";
        }
        else
            out << "<text x=\"" << ChartFrame::coordinate(width / 2) << "\" y=\"" << panelHeight / 2
                << "\" text-anchor=\"middle\" fill=\"" << textColour << "\">(no seed with both runs complete)</text>\n";
        out << "</g>\n";
    }
    out << "</svg>\n";
}
} // namespace orvik

/*
 * Gathers runs checkpoint by checkpoint and draws their median and percentile band for three
 * series. Each added run appends one value per series to each checkpoint's list, so those lists
 * all hold as many values as runs were drawn. Nothing is sorted until write, which works out the
 * spreads, sizes the axes from them and then draws bands, medians and legend. Runs may therefore
 * arrive in any order.
 */
#include "report/SpreadPlot.hpp"

#include "report/ChartFrame.hpp"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <limits>
#include <sstream>
#include <stdexcept>

namespace orvik
{
namespace
{
// The legend's "10 to 90 %" in write is fixed text and has to change together with these.
constexpr double lowShare = 0.1, highShare = 0.9;

// Clamps before narrowing; a plain cast would wrap 2^32 to 0.
std::uint32_t count32(std::uint64_t value)
{
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(value, std::numeric_limits<std::uint32_t>::max()));
}
} // namespace

void SpreadPlot::Run::add(const ColonySnapshot& row)
{
    ticks.push_back(row.ticks);
    live.push_back(count32(row.live));
    store.push_back(count32(row.store));
    pileFood.push_back(count32(row.pileFood));
}

void SpreadPlot::add(const std::vector<ColonySnapshot>& rows)
{
    Run run;
    for (const ColonySnapshot& row : rows)
        run.add(row);
    add(run);
}

void SpreadPlot::add(const Run& run)
{
    // The first run fixes the checkpoints and makes one empty list per checkpoint in each series.
    // A later run with other ticks is refused before anything is appended, so the lists keep equal
    // lengths.
    if (drawn == 0)
    {
        ticks = run.ticks;
        for (auto& perSeries : values)
            perSeries.assign(run.ticks.size(), {});
    }
    else if (run.ticks != ticks)
    {
        throw std::invalid_argument("a seed's checkpoints differ from the other seeds'");
    }
    for (std::size_t i = 0; i < ticks.size(); ++i)
    {
        values[0][i].push_back(run.live[i]);
        values[1][i].push_back(run.store[i]);
        values[2][i].push_back(run.pileFood[i]);
    }
    ++drawn;
}

double SpreadPlot::quantile(const std::vector<std::uint32_t>& sorted, double p)
{
    // For 10, 20, 30, 40 and p = 0.1 the position is 3 * 0.1 = 0.3, which gives 10 + 10 * 0.3 =
    // 13. An empty list would make size() - 1 wrap around.
    const double position = static_cast<double>(sorted.size() - 1) * p;
    const std::size_t below = static_cast<std::size_t>(std::floor(position));
    // At p = 1 the position is the last index, and the clamp keeps the upper neighbour inside the
    // list.
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    const double share = position - static_cast<double>(below);
    return sorted[below] + (static_cast<double>(sorted[above]) - sorted[below]) * share;
}

std::vector<SpreadPlot::Spread> SpreadPlot::spreadOf(const std::vector<std::vector<std::uint32_t>>& perCheckpoint) const
{
    std::vector<Spread> spreads;
    // Taken by value: the sort works on a copy, and the stored lists stay as they are.
    for (std::vector<std::uint32_t> sorted : perCheckpoint)
    {
        std::sort(sorted.begin(), sorted.end());
        spreads.push_back({quantile(sorted, lowShare), quantile(sorted, 0.5), quantile(sorted, highShare)});
    }
    return spreads;
}

void SpreadPlot::write(std::ostream& out) const
{
    std::vector<Spread> spreads[3];
    // Both maxima start at 1, so the frame gets a range above zero even with no runs or only zero
    // counts.
    std::uint64_t maxTicks = 1;
    double maxValue = 1;
    for (std::size_t s = 0; s < 3; ++s)
    {
        spreads[s] = spreadOf(values[s]);
        // The high percentile is enough for the scale, since the median and the low one cannot
        // exceed it.
        for (const Spread& spread : spreads[s])
            maxValue = std::max(maxValue, spread.high);
    }
    for (std::uint32_t tick : ticks)
        maxTicks = std::max<std::uint64_t>(maxTicks, tick);
    const std::uint64_t top64 = static_cast<std::uint64_t>(std::ceil(maxValue));
    const ChartFrame frame(maxTicks, top64);

    std::ostringstream title;
    title << "Tessary colonies, " << drawn << (drawn == 1 ? " seed" : " seeds");
    if (leftOut > 0)
        title << " (" << leftOut << " more without a complete run, not drawn)";
    frame.writeStart(out, title.str(), description);
    auto point = [&frame](std::uint32_t tick, double value) {
        return ChartFrame::coordinate(frame.x(tick)) + ',' + ChartFrame::coordinate(frame.y(value));
    };

    // Bands first, so no band hides a median line.
    for (std::size_t s = 0; s < 3 && drawn > 0; ++s)
    {
        out << "<polygon fill=\"" << ChartFrame::series[s].colour
            << "\" fill-opacity=\"0.2\" stroke=\"none\" points=\"";
        for (std::size_t i = 0; i < ticks.size(); ++i)
            out << (i ? " " : "") << point(ticks[i], spreads[s][i].high);
        // The polygon runs along the high edge from left to right and back along the low edge, so
        // the order must be reversed here.
        for (std::size_t i = ticks.size(); i-- > 0;)
            out << ' ' << point(ticks[i], spreads[s][i].low);
        out << "\"/>\n";
    }
    for (std::size_t s = 0; s < 3 && drawn > 0; ++s)
    {
        out << "<polyline fill=\"none\" stroke=\"" << ChartFrame::series[s].colour
            << "\" stroke-width=\"2\" stroke-linejoin=\"round\" points=\"";
        for (std::size_t i = 0; i < ticks.size(); ++i)
            out << (i ? " " : "") << point(ticks[i], spreads[s][i].median);
        out << "\"/>\n";
    }

    // Legend, right of the plot so it never hides a line.
    frame.writeLegend(out, true);
    const double legendX = ChartFrame::legendX;
    const double noteY = frame.legendRowY(3) + 6;
    out << "<text x=\"" << legendX << "\" y=\"" << noteY << "\" fill=\"#333333\">line: median of the seeds</text>\n"
        << "<text x=\"" << legendX << "\" y=\"" << noteY + 18 << "\" fill=\"#333333\">band: 10 to 90 %</text>\n"
        << "</g>\n</svg>\n";
}
} // namespace orvik

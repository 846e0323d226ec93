/*
 * Collects the snapshots of one run and draws three of their counts as lines. write scans the
 * points first, because the frame needs the largest tick and value before any coordinate can be
 * worked out, and then walks them once per line in the order they were added.
 */
#include "report/SvgPlot.hpp"

#include "report/ChartFrame.hpp"

#include <algorithm>
#include <sstream>

namespace orvik
{
SvgPlot::SvgPlot(std::uint32_t plotSeed) : seed(plotSeed)
{
}

void SvgPlot::add(const ColonySnapshot& snapshot)
{
    points.push_back({snapshot.ticks, snapshot.live, snapshot.store, snapshot.pileFood});
}

void SvgPlot::write(std::ostream& out) const
{
    // Starting at 1 keeps both ranges above zero for a chart without points.
    std::uint64_t maxTicks = 1, maxValue = 1;
    for (const Point& p : points)
    {
        maxTicks = std::max<std::uint64_t>(maxTicks, p.ticks);
        maxValue = std::max({maxValue, p.live, p.store, p.pileFood});
    }
    const ChartFrame frame(maxTicks, maxValue);
    std::ostringstream title;
    title << "Tessary colony, seed " << seed;
    frame.writeStart(out, title.str(), description);

    // The three lines.
    for (std::size_t s = 0; s < 3; ++s)
    {
        out << "<polyline fill=\"none\" stroke=\"" << ChartFrame::series[s].colour
            << "\" stroke-width=\"2\" stroke-linejoin=\"round\" points=\"";
        for (std::size_t i = 0; i < points.size(); ++i)
        {
            const Point& p = points[i];
            // The series order must match ChartFrame::series, which supplies the colours by the
            // same index.
            const std::uint64_t value = s == 0 ? p.live : s == 1 ? p.store : p.pileFood;
            out << (i ? " " : "") << ChartFrame::coordinate(frame.x(p.ticks)) << ','
                << ChartFrame::coordinate(frame.y(static_cast<double>(value)));
        }
        out << "\"/>\n";
    }

    // Legend, right of the plot so it never hides a line.
    frame.writeLegend(out, false);
    out << "</g>\n</svg>\n";
}
} // namespace orvik

#include "app/SvgPlot.hpp"

#include <algorithm>
#include <iomanip>
#include <sstream>

namespace orvik
{
namespace
{
constexpr double left = 80, right = 200, top = 60, bottom = 70;
constexpr double plotWidth = SvgPlot::width - left - right;
constexpr double plotHeight = SvgPlot::height - top - bottom;

struct Series
{
    const char* label;
    const char* colour;
};
constexpr Series series[] = {{"live ants", "#1f77b4"}, {"store", "#2ca02c"}, {"pile food", "#d62728"}};

std::string coordinate(double value)
{
    std::ostringstream text;
    text << std::fixed << std::setprecision(1) << value;
    return text.str();
}
} // namespace

SvgPlot::SvgPlot(std::uint32_t plotSeed) : seed(plotSeed)
{
}

void SvgPlot::add(const ColonySnapshot& snapshot)
{
    points.push_back({snapshot.ticks, snapshot.live, snapshot.store, snapshot.pileFood});
}

std::uint64_t SvgPlot::niceStep(std::uint64_t maximum, unsigned targetSteps)
{
    if (maximum == 0 || targetSteps == 0)
        return 1;
    const std::uint64_t raw = (maximum + targetSteps - 1) / targetSteps;
    std::uint64_t power = 1;
    while (power * 10 <= raw)
        power *= 10;
    for (std::uint64_t factor : {1u, 2u, 5u})
        if (factor * power >= raw)
            return factor * power;
    return 10 * power;
}

void SvgPlot::write(std::ostream& out) const
{
    std::uint64_t maxTicks = 1, maxValue = 1;
    for (const Point& p : points)
    {
        maxTicks = std::max<std::uint64_t>(maxTicks, p.ticks);
        maxValue = std::max({maxValue, p.live, p.store, p.pileFood});
    }
    const std::uint64_t xStep = niceStep(maxTicks, 8);
    const std::uint64_t yStep = niceStep(maxValue, 6);
    // The value axis ends on a whole step so its top line is labelled.
    const std::uint64_t yMax = (maxValue + yStep - 1) / yStep * yStep;

    auto x = [&](std::uint64_t ticks) { return left + plotWidth * static_cast<double>(ticks) / static_cast<double>(maxTicks); };
    auto y = [&](std::uint64_t value) { return top + plotHeight * (1.0 - static_cast<double>(value) / static_cast<double>(yMax)); };

    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" viewBox=\"0 0 " << width << ' ' << height << "\" font-family=\"sans-serif\" font-size=\"12\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n"
        << "<text x=\"" << width / 2 << "\" y=\"30\" text-anchor=\"middle\" font-size=\"18\">Tessary colony, seed "
        << seed << "</text>\n";

    // Grid lines and tick labels.
    out << "<g stroke=\"#e0e0e0\" stroke-width=\"1\">\n";
    for (std::uint64_t v = yStep; v <= yMax; v += yStep)
        out << "<line x1=\"" << left << "\" y1=\"" << coordinate(y(v)) << "\" x2=\"" << left + plotWidth << "\" y2=\""
            << coordinate(y(v)) << "\"/>\n";
    out << "</g>\n<g fill=\"#333333\">\n";
    for (std::uint64_t v = 0; v <= yMax; v += yStep)
        out << "<text x=\"" << left - 8 << "\" y=\"" << coordinate(y(v) + 4) << "\" text-anchor=\"end\">" << v
            << "</text>\n";
    for (std::uint64_t t = 0; t <= maxTicks; t += xStep)
        out << "<text x=\"" << coordinate(x(t)) << "\" y=\"" << top + plotHeight + 20
            << "\" text-anchor=\"middle\">" << t << "</text>\n";
    out << "</g>\n<g stroke=\"#333333\" stroke-width=\"1\">\n";
    for (std::uint64_t t = 0; t <= maxTicks; t += xStep)
        out << "<line x1=\"" << coordinate(x(t)) << "\" y1=\"" << top + plotHeight << "\" x2=\"" << coordinate(x(t))
            << "\" y2=\"" << top + plotHeight + 5 << "\"/>\n";
    out << "<line x1=\"" << left << "\" y1=\"" << top << "\" x2=\"" << left << "\" y2=\"" << top + plotHeight
        << "\"/>\n"
        << "<line x1=\"" << left << "\" y1=\"" << top + plotHeight << "\" x2=\"" << left + plotWidth << "\" y2=\""
        << top + plotHeight << "\"/>\n"
        << "</g>\n";

    // Axis titles.
    out << "<text x=\"" << left + plotWidth / 2 << "\" y=\"" << height - 20
        << "\" text-anchor=\"middle\" font-size=\"14\">ticks</text>\n"
        << "<text x=\"20\" y=\"" << top + plotHeight / 2 << "\" text-anchor=\"middle\" font-size=\"14\" "
        << "transform=\"rotate(-90 20 " << top + plotHeight / 2 << ")\">count</text>\n";

    // The three lines.
    for (std::size_t s = 0; s < 3; ++s)
    {
        out << "<polyline fill=\"none\" stroke=\"" << series[s].colour
            << "\" stroke-width=\"2\" stroke-linejoin=\"round\" points=\"";
        for (std::size_t i = 0; i < points.size(); ++i)
        {
            const Point& p = points[i];
            const std::uint64_t value = s == 0 ? p.live : s == 1 ? p.store : p.pileFood;
            out << (i ? " " : "") << coordinate(x(p.ticks)) << ',' << coordinate(y(value));
        }
        out << "\"/>\n";
    }

    // Legend, right of the plot so it never hides a line.
    const double legendX = left + plotWidth + 20;
    out << "<g font-size=\"13\">\n";
    for (std::size_t s = 0; s < 3; ++s)
    {
        const double rowY = top + 10 + 24 * static_cast<double>(s);
        out << "<line x1=\"" << legendX << "\" y1=\"" << rowY << "\" x2=\"" << legendX + 28 << "\" y2=\"" << rowY
            << "\" stroke=\"" << series[s].colour << "\" stroke-width=\"3\"/>\n"
            << "<text x=\"" << legendX + 36 << "\" y=\"" << rowY + 4 << "\">" << series[s].label << "</text>\n";
    }
    out << "</g>\n</svg>\n";
}
} // namespace orvik

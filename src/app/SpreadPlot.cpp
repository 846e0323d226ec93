#include "app/SpreadPlot.hpp"

#include "app/SvgPlot.hpp"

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
// The single run's frame, so the two charts read alike.
constexpr double width = SvgPlot::width, height = SvgPlot::height;
constexpr double left = 80, right = 200, top = 60, bottom = 70;
constexpr double plotWidth = width - left - right;
constexpr double plotHeight = height - top - bottom;
constexpr double lowShare = 0.1, highShare = 0.9;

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

std::uint32_t count32(std::uint64_t value)
{
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(value, std::numeric_limits<std::uint32_t>::max()));
}
} // namespace

void SpreadPlot::add(const std::vector<ColonySnapshot>& rows)
{
    if (drawn == 0)
    {
        for (const ColonySnapshot& row : rows)
            ticks.push_back(row.ticks);
        for (auto& perSeries : values)
            perSeries.assign(rows.size(), {});
    }
    else if (rows.size() != ticks.size() ||
             !std::equal(rows.begin(), rows.end(), ticks.begin(),
                         [](const ColonySnapshot& row, std::uint32_t tick) { return row.ticks == tick; }))
    {
        throw std::invalid_argument("a seed's checkpoints differ from the other seeds'");
    }
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        values[0][i].push_back(count32(rows[i].live));
        values[1][i].push_back(count32(rows[i].store));
        values[2][i].push_back(count32(rows[i].pileFood));
    }
    ++drawn;
}

double SpreadPlot::quantile(const std::vector<std::uint32_t>& sorted, double p)
{
    const double position = static_cast<double>(sorted.size() - 1) * p;
    const std::size_t below = static_cast<std::size_t>(std::floor(position));
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    const double share = position - static_cast<double>(below);
    return sorted[below] + (static_cast<double>(sorted[above]) - sorted[below]) * share;
}

std::vector<SpreadPlot::Spread> SpreadPlot::spreadOf(const std::vector<std::vector<std::uint32_t>>& perCheckpoint) const
{
    std::vector<Spread> spreads;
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
    std::uint64_t maxTicks = 1;
    double maxValue = 1;
    for (std::size_t s = 0; s < 3; ++s)
    {
        spreads[s] = spreadOf(values[s]);
        for (const Spread& spread : spreads[s])
            maxValue = std::max(maxValue, spread.high);
    }
    for (std::uint32_t tick : ticks)
        maxTicks = std::max<std::uint64_t>(maxTicks, tick);
    const std::uint64_t top64 = static_cast<std::uint64_t>(std::ceil(maxValue));
    const std::uint64_t xStep = SvgPlot::niceStep(maxTicks, 8);
    const std::uint64_t yStep = SvgPlot::niceStep(top64, 6);
    // The value axis ends on a whole step so its top line is labelled.
    const std::uint64_t yMax = (top64 + yStep - 1) / yStep * yStep;

    auto x = [&](std::uint64_t tick) { return left + plotWidth * static_cast<double>(tick) / static_cast<double>(maxTicks); };
    auto y = [&](double value) { return top + plotHeight * (1.0 - value / static_cast<double>(yMax)); };

    std::ostringstream title;
    title << "Tessary colonies, " << drawn << (drawn == 1 ? " seed" : " seeds");
    if (leftOut > 0)
        title << " (" << leftOut << " more without a complete run, not drawn)";
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" viewBox=\"0 0 " << width << ' ' << height << "\" font-family=\"sans-serif\" font-size=\"12\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n"
        << "<text x=\"" << width / 2 << "\" y=\"30\" text-anchor=\"middle\" font-size=\"18\">" << title.str()
        << "</text>\n";

    // Grid lines and tick labels.
    out << "<g stroke=\"#e0e0e0\" stroke-width=\"1\">\n";
    for (std::uint64_t v = yStep; v <= yMax; v += yStep)
        out << "<line x1=\"" << left << "\" y1=\"" << coordinate(y(static_cast<double>(v))) << "\" x2=\""
            << left + plotWidth << "\" y2=\"" << coordinate(y(static_cast<double>(v))) << "\"/>\n";
    out << "</g>\n<g fill=\"#333333\">\n";
    for (std::uint64_t v = 0; v <= yMax; v += yStep)
        out << "<text x=\"" << left - 8 << "\" y=\"" << coordinate(y(static_cast<double>(v)) + 4)
            << "\" text-anchor=\"end\">" << v << "</text>\n";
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

    out << "<text x=\"" << left + plotWidth / 2 << "\" y=\"" << height - 20
        << "\" text-anchor=\"middle\" font-size=\"14\">ticks</text>\n"
        << "<text x=\"20\" y=\"" << top + plotHeight / 2 << "\" text-anchor=\"middle\" font-size=\"14\" "
        << "transform=\"rotate(-90 20 " << top + plotHeight / 2 << ")\">count</text>\n";

    // Bands first, so no band hides a median line.
    for (std::size_t s = 0; s < 3 && drawn > 0; ++s)
    {
        out << "<polygon fill=\"" << series[s].colour << "\" fill-opacity=\"0.2\" stroke=\"none\" points=\"";
        for (std::size_t i = 0; i < ticks.size(); ++i)
            out << (i ? " " : "") << coordinate(x(ticks[i])) << ',' << coordinate(y(spreads[s][i].high));
        for (std::size_t i = ticks.size(); i-- > 0;)
            out << ' ' << coordinate(x(ticks[i])) << ',' << coordinate(y(spreads[s][i].low));
        out << "\"/>\n";
    }
    for (std::size_t s = 0; s < 3 && drawn > 0; ++s)
    {
        out << "<polyline fill=\"none\" stroke=\"" << series[s].colour
            << "\" stroke-width=\"2\" stroke-linejoin=\"round\" points=\"";
        for (std::size_t i = 0; i < ticks.size(); ++i)
            out << (i ? " " : "") << coordinate(x(ticks[i])) << ',' << coordinate(y(spreads[s][i].median));
        out << "\"/>\n";
    }

    // Legend, right of the plot so it never hides a line.
    const double legendX = left + plotWidth + 20;
    out << "<g font-size=\"13\">\n";
    for (std::size_t s = 0; s < 3; ++s)
    {
        const double rowY = top + 10 + 24 * static_cast<double>(s);
        out << "<rect x=\"" << legendX << "\" y=\"" << rowY - 7 << "\" width=\"28\" height=\"14\" fill=\""
            << series[s].colour << "\" fill-opacity=\"0.2\"/>\n"
            << "<line x1=\"" << legendX << "\" y1=\"" << rowY << "\" x2=\"" << legendX + 28 << "\" y2=\"" << rowY
            << "\" stroke=\"" << series[s].colour << "\" stroke-width=\"3\"/>\n"
            << "<text x=\"" << legendX + 36 << "\" y=\"" << rowY + 4 << "\">" << series[s].label << "</text>\n";
    }
    const double noteY = top + 10 + 24 * 3 + 6;
    out << "<text x=\"" << legendX << "\" y=\"" << noteY << "\" fill=\"#333333\">line: median of the seeds</text>\n"
        << "<text x=\"" << legendX << "\" y=\"" << noteY + 18 << "\" fill=\"#333333\">band: 10 to 90 %</text>\n"
        << "</g>\n</svg>\n";
}
} // namespace orvik

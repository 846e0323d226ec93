#include "report/ChartFrame.hpp"

#include <algorithm>
#include <iomanip>
#include <sstream>

namespace orvik
{
const ChartFrame::Series ChartFrame::series[3] = {
    {"live ants", "#1f77b4"}, {"store", "#2ca02c"}, {"pile food", "#d62728"}};

ChartFrame::ChartFrame(std::uint64_t ticks, std::uint64_t maxValue, int picture)
    : maxTicks(std::max<std::uint64_t>(ticks, 1)), pictureWidth(std::max(picture, width)),
      xStep(niceStep(maxTicks, 8)),
      yStep(niceStep(std::max<std::uint64_t>(maxValue, 1), 6)),
      // The value axis ends on a whole step so its top line is labelled.
      yMax((std::max<std::uint64_t>(maxValue, 1) + yStep - 1) / yStep * yStep)
{
}

double ChartFrame::x(std::uint64_t ticks) const
{
    return left + plotWidth * static_cast<double>(ticks) / static_cast<double>(maxTicks);
}

double ChartFrame::y(double value) const
{
    return top + plotHeight * (1.0 - value / static_cast<double>(yMax));
}

std::string ChartFrame::coordinate(double value)
{
    std::ostringstream text;
    text << std::fixed << std::setprecision(1) << value;
    return text.str();
}

std::uint64_t ChartFrame::niceStep(std::uint64_t maximum, unsigned targetSteps)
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

void ChartFrame::writeStart(std::ostream& out, const std::string& title,
                            const std::optional<ChartDescription>& description) const
{
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << pictureWidth << "\" height=\"" << height
        << "\" viewBox=\"0 0 " << pictureWidth << ' ' << height << "\" font-family=\"sans-serif\" font-size=\"12\">\n";
    if (description)
        description->write(out);
    out << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n"
        << "<text x=\"" << pictureWidth / 2 << "\" y=\"30\" text-anchor=\"middle\" font-size=\"18\">" << title
        << "</text>\n";

    // Grid lines and tick labels.
    out << "<g stroke=\"#e0e0e0\" stroke-width=\"1\">\n";
    for (std::uint64_t v = yStep; v <= yMax; v += yStep)
    {
        const std::string at = coordinate(y(static_cast<double>(v)));
        out << "<line x1=\"" << left << "\" y1=\"" << at << "\" x2=\"" << left + plotWidth << "\" y2=\"" << at
            << "\"/>\n";
    }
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

    // Axis titles.
    out << "<text x=\"" << left + plotWidth / 2 << "\" y=\"" << height - 20
        << "\" text-anchor=\"middle\" font-size=\"14\">ticks</text>\n"
        << "<text x=\"20\" y=\"" << top + plotHeight / 2 << "\" text-anchor=\"middle\" font-size=\"14\" "
        << "transform=\"rotate(-90 20 " << top + plotHeight / 2 << ")\">count</text>\n";
}

void ChartFrame::writeLegend(std::ostream& out, bool bands) const
{
    out << "<g font-size=\"13\">\n";
    for (std::size_t s = 0; s < 3; ++s)
    {
        const double rowY = legendRowY(s);
        if (bands)
            out << "<rect x=\"" << legendX << "\" y=\"" << rowY - 7 << "\" width=\"28\" height=\"14\" fill=\""
                << series[s].colour << "\" fill-opacity=\"0.2\"/>\n";
        out << "<line x1=\"" << legendX << "\" y1=\"" << rowY << "\" x2=\"" << legendX + 28 << "\" y2=\"" << rowY
            << "\" stroke=\"" << series[s].colour << "\" stroke-width=\"3\"/>\n"
            << "<text x=\"" << legendX + 36 << "\" y=\"" << rowY + 4 << "\">" << series[s].label << "</text>\n";
    }
}
} // namespace orvik

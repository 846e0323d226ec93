#include "experiment/SensitivityChart.hpp"

#include "report/ChartFrame.hpp"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <locale>
#include <map>
#include <optional>
#include <sstream>

namespace orvik
{
namespace
{
constexpr double width = 900, left = 190, right = 150, plotWidth = width - left - right;
constexpr double panelTitle = 34, axisRoom = 44, barRow = 34, scatterHeight = 320;
const char* const firstColour = ChartFrame::series[0].colour; // S1, PRCC and Morris' points
const char* const totalColour = "#ff7f0e";

std::string at(double value)
{
    return ChartFrame::coordinate(value);
}

std::string escaped(const std::string& text)
{
    std::string out;
    for (char c : text)
        switch (c)
        {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    return out;
}

std::string label(double value)
{
    std::ostringstream text;
    text.imbue(std::locale::classic());
    const double shown = std::fabs(value) < 1e-12 ? 0.0 : value;
    // Whole ticks as digits: 15000, not 1.5e+04.
    if (std::fabs(shown) < 1e12 && shown == std::round(shown))
        text << std::fixed << std::setprecision(0) << shown;
    else
        text << std::setprecision(4) << shown;
    return text.str();
}

// A round step (1, 2 or 5 times a power of ten) that splits `span` into about `parts`.
double niceStep(double span, double parts)
{
    const double raw = span / parts;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double factor : {1.0, 2.0, 5.0})
        if (factor * power >= raw * (1 - 1e-9))
            return factor * power;
    return 10 * power;
}

// A value axis from `low` to `high`, widened to whole steps.
struct Axis
{
    double low = 0, high = 1, step = 0.2;

    Axis(double from, double to)
    {
        if (!(to > from))
            to = from + 1;
        step = niceStep(to - from, 8);
        low = std::floor(from / step + 1e-9) * step;
        high = std::ceil(to / step - 1e-9) * step;
    }
    double x(double value) const { return left + plotWidth * (value - low) / (high - low); }
};

struct Figures
{
    std::map<std::string, std::optional<double>> value;
    std::map<std::string, std::optional<ComparisonStatistics::Interval>> interval;
};

// Each factor's indices by name, the factors in the design's order.
std::vector<std::pair<std::string, Figures>> byFactor(const std::vector<SensitivityIndex>& indices)
{
    std::vector<std::pair<std::string, Figures>> factors;
    for (const SensitivityIndex& index : indices)
    {
        if (factors.empty() || factors.back().first != index.parameter)
            factors.push_back({index.parameter, {}});
        factors.back().second.value[index.index] = index.value;
        factors.back().second.interval[index.index] = index.interval;
    }
    return factors;
}

void valueAxis(std::ostream& out, const Axis& axis, double top, double bottom, const char* title)
{
    out << "<g stroke=\"#e0e0e0\" stroke-width=\"1\">\n";
    for (double v = axis.low; v <= axis.high + axis.step / 2; v += axis.step)
        out << "<line x1=\"" << at(axis.x(v)) << "\" y1=\"" << at(top) << "\" x2=\"" << at(axis.x(v)) << "\" y2=\""
            << at(bottom) << "\"/>\n";
    out << "</g>\n<g fill=\"#333333\" text-anchor=\"middle\">\n";
    for (double v = axis.low; v <= axis.high + axis.step / 2; v += axis.step)
        out << "<text x=\"" << at(axis.x(v)) << "\" y=\"" << at(bottom + 16) << "\">" << label(v) << "</text>\n";
    out << "<text x=\"" << at(left + plotWidth / 2) << "\" y=\"" << at(bottom + 34) << "\" font-size=\"13\">" << title
        << "</text>\n</g>\n";
    if (axis.low < 0 && axis.high > 0)
        out << "<line x1=\"" << at(axis.x(0)) << "\" y1=\"" << at(top) << "\" x2=\"" << at(axis.x(0)) << "\" y2=\""
            << at(bottom) << "\" stroke=\"#333333\" stroke-width=\"1\"/>\n";
}

void bar(std::ostream& out, const Axis& axis, double y, double height, const char* colour, std::optional<double> value,
         const std::optional<ComparisonStatistics::Interval>& interval)
{
    if (!value)
    {
        out << "<text x=\"" << at(axis.x(std::max(axis.low, 0.0)) + 4) << "\" y=\"" << at(y + height - 1)
            << "\" fill=\"#888888\" font-size=\"10\">no value</text>\n";
        return;
    }
    const double from = axis.x(std::clamp(0.0, axis.low, axis.high)), to = axis.x(*value);
    out << "<rect x=\"" << at(std::min(from, to)) << "\" y=\"" << at(y) << "\" width=\"" << at(std::fabs(to - from))
        << "\" height=\"" << at(height) << "\" fill=\"" << colour << "\" fill-opacity=\"0.8\"/>\n";
    if (interval)
    {
        const double mid = y + height / 2, lo = axis.x(interval->low), hi = axis.x(interval->high);
        out << "<g stroke=\"#222222\" stroke-width=\"1.2\"><line x1=\"" << at(lo) << "\" y1=\"" << at(mid)
            << "\" x2=\"" << at(hi) << "\" y2=\"" << at(mid) << "\"/><line x1=\"" << at(lo) << "\" y1=\""
            << at(mid - 3) << "\" x2=\"" << at(lo) << "\" y2=\"" << at(mid + 3) << "\"/><line x1=\"" << at(hi)
            << "\" y1=\"" << at(mid - 3) << "\" x2=\"" << at(hi) << "\" y2=\"" << at(mid + 3) << "\"/></g>\n";
    }
}

void legendRow(std::ostream& out, double y, const char* colour, const char* text)
{
    out << "<rect x=\"" << at(left + plotWidth + 20) << "\" y=\"" << at(y - 8) << "\" width=\"22\" height=\"10\" fill=\""
        << colour << "\" fill-opacity=\"0.8\"/><text x=\"" << at(left + plotWidth + 48) << "\" y=\"" << at(y + 1)
        << "\">" << text << "</text>\n";
}

// How far each panel reaches: its title, plot and axis.
double panelHeight(Design::Method method, std::size_t factors)
{
    if (method == Design::Method::morris)
        return panelTitle + scatterHeight + axisRoom;
    return panelTitle + barRow * static_cast<double>(std::max<std::size_t>(factors, 1)) + axisRoom;
}

double extent(const Figures& f, const char* index, bool high)
{
    const auto& value = f.value.at(index);
    const auto& interval = f.interval.at(index);
    double v = value ? *value : 0;
    if (interval)
        v = high ? std::max(v, interval->high) : std::min(v, interval->low);
    return v;
}

void barPanel(std::ostream& out, Design::Method method, std::vector<std::pair<std::string, Figures>> factors, double top)
{
    const bool sobol = method == Design::Method::sobol;
    const char* sortBy = sobol ? "ST" : "PRCC";
    std::stable_sort(factors.begin(), factors.end(), [&](const auto& a, const auto& b) {
        const auto& x = a.second.value.at(sortBy);
        const auto& y = b.second.value.at(sortBy);
        return (x ? std::fabs(*x) : -1) > (y ? std::fabs(*y) : -1);
    });
    double low = sobol ? 0 : -1, high = 1;
    if (sobol)
        for (const auto& [name, f] : factors)
            for (const char* index : {"S1", "ST"})
            {
                low = std::min(low, extent(f, index, false));
                high = std::max(high, extent(f, index, true));
            }
    const Axis axis(low, high);
    const double bottom = top + barRow * static_cast<double>(factors.size());
    valueAxis(out, axis, top, bottom, sobol ? "Sobol index (bars: estimate, whiskers: 95 % bootstrap interval)"
                                             : "partial rank correlation (whiskers: 95 % bootstrap interval)");
    for (std::size_t i = 0; i < factors.size(); ++i)
    {
        const double y = top + barRow * static_cast<double>(i);
        const auto& [name, f] = factors[i];
        out << "<text x=\"" << at(left - 10) << "\" y=\"" << at(y + barRow / 2 + 4) << "\" text-anchor=\"end\">"
            << escaped(name) << "</text>\n";
        if (sobol)
        {
            bar(out, axis, y + 4, 12, firstColour, f.value.at("S1"), f.interval.at("S1"));
            bar(out, axis, y + 17, 12, totalColour, f.value.at("ST"), f.interval.at("ST"));
        }
        else
            bar(out, axis, y + 8, 18, firstColour, f.value.at("PRCC"), f.interval.at("PRCC"));
    }
    out << "<g stroke=\"#333333\" stroke-width=\"1\"><line x1=\"" << left << "\" y1=\"" << at(top) << "\" x2=\""
        << left << "\" y2=\"" << at(bottom) << "\"/><line x1=\"" << left << "\" y1=\"" << at(bottom) << "\" x2=\""
        << left + plotWidth << "\" y2=\"" << at(bottom) << "\"/></g>\n";
    out << "<g font-size=\"12\">\n";
    if (sobol)
    {
        legendRow(out, top + 12, firstColour, "first order S1");
        legendRow(out, top + 30, totalColour, "total order ST");
    }
    else
        legendRow(out, top + 12, firstColour, "PRCC");
    out << "</g>\n";
}

void scatterPanel(std::ostream& out, const std::vector<std::pair<std::string, Figures>>& factors, double top)
{
    double most = 0, mostSigma = 0;
    for (const auto& [name, f] : factors)
    {
        most = std::max(most, extent(f, "mu_star", true));
        mostSigma = std::max(mostSigma, f.value.at("sigma").value_or(0));
    }
    const Axis across(0, most > 0 ? most : 1), up(0, mostSigma > 0 ? mostSigma : 1);
    const double bottom = top + scatterHeight;
    const auto y = [&](double sigma) { return bottom - scatterHeight * (sigma - up.low) / (up.high - up.low); };
    valueAxis(out, across, top, bottom, "mu* (mean |elementary effect|, whiskers: its 95 % bootstrap interval)");
    out << "<g stroke=\"#e0e0e0\" stroke-width=\"1\">\n";
    for (double v = up.low; v <= up.high + up.step / 2; v += up.step)
        out << "<line x1=\"" << left << "\" y1=\"" << at(y(v)) << "\" x2=\"" << left + plotWidth << "\" y2=\""
            << at(y(v)) << "\"/>\n";
    out << "</g>\n<g fill=\"#333333\" text-anchor=\"end\">\n";
    for (double v = up.low; v <= up.high + up.step / 2; v += up.step)
        out << "<text x=\"" << left - 8 << "\" y=\"" << at(y(v) + 4) << "\">" << label(v) << "</text>\n";
    out << "</g>\n<text x=\"" << at(left - 60) << "\" y=\"" << at(top + scatterHeight / 2)
        << "\" text-anchor=\"middle\" font-size=\"13\" transform=\"rotate(-90 " << at(left - 60) << ' '
        << at(top + scatterHeight / 2) << ")\">sigma (sd of the effects)</text>\n";
    out << "<g stroke=\"#333333\" stroke-width=\"1\"><line x1=\"" << left << "\" y1=\"" << at(top) << "\" x2=\""
        << left << "\" y2=\"" << at(bottom) << "\"/><line x1=\"" << left << "\" y1=\"" << at(bottom) << "\" x2=\""
        << left + plotWidth << "\" y2=\"" << at(bottom) << "\"/></g>\n";
    // Labels already placed, as boxes. A label that would cover one tries a
    // line or two above or below, nearest first, within the panel (further
    // would name the wrong point); one that finds no
    // room (points bunched together) is listed beside the panel instead.
    struct Box
    {
        double x0, y0, x1, y1;
    };
    std::vector<Box> placed;
    const auto labelAt = [&](double px, double py, const std::string& name) -> std::optional<Box> {
        const double w = 6.2 * static_cast<double>(name.size()), h = 12;
        for (int tries = 0; tries <= 4; ++tries)
        {
            const double shift = 13.0 * ((tries + 1) / 2) * (tries % 2 == 1 ? -1 : 1);
            const Box box{px + 8, py - 6 - h + shift, px + 8 + w, py - 6 + shift};
            if (box.y0 < top || box.y1 > bottom - 2)
                continue;
            const bool covers = std::any_of(placed.begin(), placed.end(), [&](const Box& b) {
                return box.x0 < b.x1 && b.x0 < box.x1 && box.y0 < b.y1 && b.y0 < box.y1;
            });
            if (!covers)
            {
                placed.push_back(box);
                return box;
            }
        }
        return std::nullopt;
    };
    std::vector<std::string> unlabelled;
    for (const auto& [name, f] : factors)
    {
        const std::optional<double> star = f.value.at("mu_star");
        if (!star)
            continue;
        const double px = across.x(*star), py = y(f.value.at("sigma").value_or(0));
        if (const auto& interval = f.interval.at("mu_star"))
            out << "<line x1=\"" << at(across.x(interval->low)) << "\" y1=\"" << at(py) << "\" x2=\""
                << at(across.x(interval->high)) << "\" y2=\"" << at(py) << "\" stroke=\"" << firstColour
                << "\" stroke-width=\"1.2\"/>\n";
        out << "<circle cx=\"" << at(px) << "\" cy=\"" << at(py) << "\" r=\"5\" fill=\"" << firstColour << "\"/>\n";
        if (const std::optional<Box> box = labelAt(px, py, name))
            out << "<text x=\"" << at(box->x0) << "\" y=\"" << at(box->y1) << "\" font-size=\"11\">" << escaped(name)
                << "</text>\n";
        else
            unlabelled.push_back(name);
    }
    if (unlabelled.empty())
        return;
    // Most factors sort last here, the least important, bunched near the origin.
    double line = bottom - 13.0 * static_cast<double>(unlabelled.size());
    out << "<g font-size=\"11\" fill=\"#333333\">\n<text x=\"" << at(left + plotWidth + 12) << "\" y=\"" << at(line)
        << "\">too close to label:</text>\n";
    for (const std::string& name : unlabelled)
    {
        line += 13;
        out << "<text x=\"" << at(left + plotWidth + 20) << "\" y=\"" << at(line) << "\">" << escaped(name)
            << "</text>\n";
    }
    out << "</g>\n";
}
} // namespace

void SensitivityChart::write(std::ostream& out, Design::Method method, const std::vector<Outcome>& outcomes,
                             const ChartDescription& description)
{
    std::ostringstream svg;
    svg.imbue(std::locale::classic());
    double height = 50;
    for (const Outcome& outcome : outcomes)
        height += panelHeight(method, byFactor(outcome.indices).size());
    const char* title = method == Design::Method::sobol    ? "Sobol indices"
                        : method == Design::Method::morris ? "Morris screening"
                                                           : "Partial rank correlations";
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << at(height)
        << "\" viewBox=\"0 0 " << width << ' ' << at(height) << "\" font-family=\"sans-serif\" font-size=\"12\">\n";
    description.write(svg);
    svg << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n"
        << "<text x=\"" << width / 2 << "\" y=\"30\" text-anchor=\"middle\" font-size=\"18\">" << title
        << "</text>\n";
    double top = 50;
    for (const Outcome& outcome : outcomes)
    {
        const auto factors = byFactor(outcome.indices);
        svg << "<text x=\"" << left << "\" y=\"" << at(top + 20) << "\" font-size=\"15\" font-weight=\"bold\">"
            << escaped(outcome.name) << "</text>\n";
        if (method == Design::Method::morris)
            scatterPanel(svg, factors, top + panelTitle);
        else
            barPanel(svg, method, factors, top + panelTitle);
        top += panelHeight(method, factors.size());
    }
    svg << "</svg>\n";
    out << svg.str();
}
} // namespace orvik

#ifndef ORVIK_TESTS_PANEL_CHART_TEXT_HPP
#define ORVIK_TESTS_PANEL_CHART_TEXT_HPP

#include "report/SpreadPlot.hpp"

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

// What the tests of the small-multiples charts (SweepPlot, DiffPlot) feed
// them and read back from them.
namespace orvik::fixtures
{
// A run's live ants at ticks 0, 500 and 1000.
inline SpreadPlot::Run run(std::uint32_t atStart, std::uint32_t halfway, std::uint32_t atEnd)
{
    SpreadPlot::Run made;
    made.ticks = {0, 500, 1000};
    made.live = {atStart, halfway, atEnd};
    made.store = made.pileFood = {0, 0, 0};
    return made;
}

// The chart `plot` writes.
template <typename Plot> std::string written(const Plot& plot)
{
    std::ostringstream out;
    plot.write(out);
    return out.str();
}

// The texts of the <text> elements, in order.
inline std::vector<std::string> texts(const std::string& svg)
{
    std::vector<std::string> found;
    for (std::size_t at = svg.find("<text "); at != std::string::npos; at = svg.find("<text ", at + 1))
    {
        const std::size_t begin = svg.find('>', at) + 1;
        found.push_back(svg.substr(begin, svg.find("</text>", begin) - begin));
    }
    return found;
}
} // namespace orvik::fixtures

#endif

#ifndef ORVIK_CHART_FRAME_HPP
#define ORVIK_CHART_FRAME_HPP

#include "report/ChartDescription.hpp"

#include <cstdint>
#include <ostream>
#include <string>

namespace orvik
{
// The frame the runner's SVG charts share, so a single run's chart and an
// experiment's read alike: a title, counts against ticks with round axis
// steps, grid lines and axis titles, room on the right for a legend. A chart
// whose legend needs more room widens the picture; the plot keeps its place.
class ChartFrame
{
public:
    static constexpr int width = 900;
    static constexpr int height = 500;
    static constexpr double left = 80, right = 200, top = 60, bottom = 70;
    static constexpr double plotWidth = width - left - right;
    static constexpr double plotHeight = height - top - bottom;
    // Where the legend's rows start.
    static constexpr double legendX = left + plotWidth + 20;

    struct Series
    {
        const char* label;
        const char* colour;
    };
    // Live ants, store and pile food, in that order in both charts.
    static const Series series[3];

    // The axes reach `maxTicks` and at least `maxValue`, both at least 1;
    // the picture is `pictureWidth` wide, at least `width`.
    ChartFrame(std::uint64_t maxTicks, std::uint64_t maxValue, int pictureWidth = width);

    double x(std::uint64_t ticks) const;
    double y(double value) const;
    double legendRowY(std::size_t row) const { return top + 10 + 24 * static_cast<double>(row); }

    // The SVG's start, up to the axis titles, with the description as its
    // metadata when there is one; the chart then adds its lines and legend
    // and ends with "</svg>".
    void writeStart(std::ostream& out, const std::string& title,
                    const std::optional<ChartDescription>& description = std::nullopt) const;

    // The legend's group, opened and not closed, with a row per series: a
    // line, behind it a pale box when the chart draws bands.
    void writeLegend(std::ostream& out, bool bands) const;

    // A coordinate as written: one decimal.
    static std::string coordinate(double value);
    // A round axis step (1, 2 or 5 times a power of ten) that splits
    // 0..maximum into at most about `targetSteps` parts.
    static std::uint64_t niceStep(std::uint64_t maximum, unsigned targetSteps);

private:
    std::uint64_t maxTicks;
    int pictureWidth;
    std::uint64_t xStep;
    std::uint64_t yStep;
    std::uint64_t yMax;
};
} // namespace orvik

#endif

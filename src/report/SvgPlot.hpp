#ifndef ORVIK_SVG_PLOT_HPP
#define ORVIK_SVG_PLOT_HPP

#include "report/ChartDescription.hpp"
#include "sim/ColonySnapshot.hpp"

#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

namespace orvik
{
// A self-contained SVG line chart of live ants, store and pile food over ticks.
class SvgPlot
{
public:
    explicit SvgPlot(std::uint32_t seed);

    void add(const ColonySnapshot& snapshot);
    // What the chart's metadata says it was drawn from.
    void describe(ChartDescription text) { description = std::move(text); }
    void write(std::ostream& out) const;

private:
    struct Point
    {
        std::uint32_t ticks;
        std::uint64_t live;
        std::uint64_t store;
        std::uint64_t pileFood;
    };

    std::uint32_t seed;
    std::vector<Point> points;
    std::optional<ChartDescription> description;
};
} // namespace orvik

#endif

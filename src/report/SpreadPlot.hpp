#ifndef ORVIK_SPREAD_PLOT_HPP
#define ORVIK_SPREAD_PLOT_HPP

#include "report/ChartDescription.hpp"
#include "sim/ColonySnapshot.hpp"

#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

namespace orvik
{
// An SVG chart of many seeds' runs, in the single run's style: for live
// ants, store and pile food, the median over the seeds at each checkpoint as
// a line, and the band from the 10th to the 90th percentile around it.
// Percentiles interpolate linearly between the two nearest of the sorted
// values (position (n - 1) * p), so one seed gives a band of no width.
//
// It keeps three 32-bit counts per seed and checkpoint (about 73 MB for
// 100,000 seeds of 61 checkpoints); counts beyond 2^32 - 1 are drawn as that.
class SpreadPlot
{
public:
    // What the chart needs of one seed's run, gathered row by row as the
    // run is read (a quarter of the rows' size).
    struct Run
    {
        std::vector<std::uint32_t> ticks, live, store, pileFood;
        void add(const ColonySnapshot& row);
    };

    // One finished seed's checkpoint rows; every seed must have the same
    // checkpoint ticks (std::invalid_argument otherwise).
    void add(const std::vector<ColonySnapshot>& rows);
    void add(const Run& run);
    // A seed with no complete run: counted in the title, not drawn.
    void leaveOut() { ++leftOut; }
    // What the chart's metadata says it was drawn from.
    void describe(ChartDescription text) { description = std::move(text); }
    void write(std::ostream& out) const;

    std::uint64_t seeds() const { return drawn; }

    // The p-quantile (0 <= p <= 1) of values sorted in ascending order, at
    // least one.
    static double quantile(const std::vector<std::uint32_t>& sorted, double p);

private:
    struct Spread
    {
        double low, median, high;
    };
    std::vector<Spread> spreadOf(const std::vector<std::vector<std::uint32_t>>& values) const;

    std::vector<std::uint32_t> ticks;
    // [series][checkpoint][seed]: live ants, store, pile food.
    std::vector<std::vector<std::uint32_t>> values[3];
    std::uint64_t drawn = 0;
    std::uint64_t leftOut = 0;
    std::optional<ChartDescription> description;
};
} // namespace orvik

#endif

#ifndef ORVIK_EXPERIMENT_PLAN_HPP
#define ORVIK_EXPERIMENT_PLAN_HPP

#include "experiment/ParameterGrid.hpp"
#include "experiment/RunList.hpp"
#include "experiment/SeedList.hpp"
#include "experiment/SeedShard.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace orvik
{
// What an experiment is asked to do, however it was described (the command
// line or an experiment file): the runs, their length, and the outputs.
struct ExperimentPlan
{
    static constexpr std::uint32_t defaultTicks = 36000; // ten minutes at 60 ticks per second
    static constexpr std::uint32_t defaultEvery = 600;

    std::uint32_t ticks = defaultTicks;
    std::uint32_t every = defaultEvery;
    bool quiet = false;
    // What --set and --vary ask for (one cell when nothing varies).
    ParameterGrid grid;
    // `seeds` is the whole list, `shard` this machine's slice of the runs.
    SeedList seeds;
    SeedShard shard;
    RunList runs() const { return RunList(seeds, grid.cells(), shard); }
    unsigned jobs = 1;
    std::string plotPath;    // empty: no chart
    std::string plotDiffPath; // empty: no chart of the cells' differences from the baseline
    std::string comparePath; // empty: no comparison
    std::string effectsPath; // empty: no main effects
    std::string summaryPath; // empty: no summary
    std::string csvDir;      // empty: no per-seed CSV files
    // The cell the comparison and the chart set the others against; none:
    // CellComparison::defaultBaseline's.
    std::optional<std::uint64_t> baseline;
    // Go on from the summary a stopped run kept (F.partial), when there is one.
    bool resume = false;
};
} // namespace orvik

#endif

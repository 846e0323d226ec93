#ifndef ORVIK_MERGE_COMMAND_HPP
#define ORVIK_MERGE_COMMAND_HPP

#include "experiment/SeedList.hpp"
#include "experiment/Design.hpp"
#include "headless/CommandContext.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvik
{
// `merge --seeds LIST [--compare C.csv] [--effects F.csv] [--plot G.svg --csv-dir D]
// [--plot-diff G.svg --csv-dir D] [--baseline CELL] [--sensitivity S.csv]
// [--design-file D.csv|--design METHOD:N --range NAME=LO:HI...] OUT PART...`:
// the summaries of an experiment's slices joined into the file one machine
// would have written, with its comparison and chart when asked.
struct MergeCommand
{
    // The whole experiment's seeds.
    SeedList seeds;
    std::string output; // "-": standard output
    std::vector<std::string> parts;
    std::string comparePath; // empty: no comparison
    std::string effectsPath; // empty: no main effects
    std::string plotPath;    // empty: no chart
    std::string plotDiffPath; // empty: no chart of the cells' differences from the baseline
    std::string csvDir;      // the runs' CSVs the chart is drawn from
    // The cell the comparison and the chart set the others against; none:
    // CellComparison::defaultBaseline's.
    std::optional<std::uint64_t> baseline;
    // The merged summary's sensitivity indices, and the design they are of
    // (also what a design's difference chart names): the file the slices
    // ran, or the one their --design and --range made.
    std::string sensitivityPath;
    std::string designPath;
    std::optional<Design> design;

    bool toStandardOutput() const { return output == "-"; }

    // Returns the exit status.
    int run(const CommandContext& context) const;
};
} // namespace orvik

#endif

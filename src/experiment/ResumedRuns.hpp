#ifndef ORVIK_RESUMED_RUNS_HPP
#define ORVIK_RESUMED_RUNS_HPP

#include "common/Problem.hpp"
#include "experiment/ExperimentPlan.hpp"
#include "experiment/SeedSummary.hpp"
#include "report/SpreadPlot.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace orvik
{
// The runs an experiment that was stopped had finished, read back from the
// summary it kept as F.partial, so that the same experiment started again
// with --resume makes only the others and writes what it would have written
// uninterrupted. The file must be this experiment's: its parameters' columns,
// and each row's ticks, interval, images, version, cell, values, seed and slice.
//
// A run counts as finished only when its row is `ok` and the rest of what the
// experiment writes can be had without running it again: with a CSV folder,
// the run's kept CSV (seed-S.csv.partial) must hold the complete run the row
// sums up; with a chart or a difference chart and no CSV folder, nothing
// holds a run's checkpoints, so every run is made again. Any other row
// (failed, stopped) runs again.
class ResumedRuns
{
public:
    struct Finished
    {
        SeedSummary row;
        SpreadPlot::Run chartRun; // filled when a chart is drawn
        std::string csv;          // its kept CSV, empty without a CSV folder
    };

    // Reads the summary `path` kept by a stopped run of `plan`, whose workers
    // ran with `images`. Returns why it is not that experiment's, one line
    // naming the file and what differs.
    Problem read(const std::string& path, const ExperimentPlan& plan, const std::string& images);

    // Finished runs, by their position in the plan's run list.
    const std::map<std::uint64_t, Finished>& finished() const { return done; }
    std::uint64_t size() const { return done.size(); }
    // Where the index-th of the runs still to make is in the run list.
    std::uint64_t positionOf(std::uint64_t index) const;

    // Gives each kept CSV (FILE.partial) its complete name, FILE. Returns an
    // empty string, or one line saying which could not be.
    static std::string putInPlace(const std::vector<std::string>& kept);

private:
    std::map<std::uint64_t, Finished> done;
    // For each finished run in list order, how many runs to make come before it.
    std::vector<std::uint64_t> toMakeBefore;
};
} // namespace orvik

#endif

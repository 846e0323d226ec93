#ifndef ORVIK_OUTPUT_CLASH_HPP
#define ORVIK_OUTPUT_CLASH_HPP

#include "common/Problem.hpp"
#include "experiment/ExperimentPlan.hpp"
#include "headless/CompareCommand.hpp"
#include "headless/MergeCommand.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace orvik
{
// Outputs that would overwrite each other or what the run reads: checked
// before any work, so that a run never ends by destroying its own input.
class OutputClash
{
public:
    // A single run's or an experiment's outputs: two naming one file, one
    // that is the CSV folder or a CSV the experiment writes in it, or one of
    // the images. `csvPath` is a single run's --csv ("-": standard output),
    // `sensitivityPath` a design's --sensitivity (empty: none).
    static Problem ofRun(const ExperimentPlan& plan, const std::string& csvPath,
                         const std::string& sensitivityPath = std::string());
    // A merge's charts, comparison, main effects or sensitivity table that
    // would replace the merged file, another of them, a part, the design
    // file or a run's CSV the charts are drawn from.
    static Problem ofMerge(const MergeCommand& merge);
    // Compare's main effects that would replace the summary it reads, or
    // the file standard output writes to (`outDescriptor`).
    static Problem ofCompare(const CompareCommand& compare, int outDescriptor);
    // An output that is the file standard output writes to (`outDescriptor`)
    // while something else goes there too: the two would overwrite each other.
    static Problem withStandardOutput(const ExperimentPlan& plan, const std::string& csvPath, int outDescriptor,
                                      const std::string& sensitivityPath = std::string());

private:
    // A run's CSV as --csv-dir names it: DIR/seed-S.csv, or in a sweep
    // DIR/cell-C/seed-S.csv, the numbers as the experiment writes them.
    struct RunCsv
    {
        std::optional<std::uint64_t> cell;
        std::uint32_t seed = 0;
    };
    static std::optional<RunCsv> runCsvIn(const std::string& path, const std::string& csvDir);
};
} // namespace orvik

#endif

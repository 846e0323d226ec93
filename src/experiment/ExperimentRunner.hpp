#ifndef ORVIK_EXPERIMENT_RUNNER_HPP
#define ORVIK_EXPERIMENT_RUNNER_HPP

#include "experiment/ExperimentPlan.hpp"
#include "output/OutputFile.hpp"
#include "report/ChartDescription.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <string>

namespace orvik
{
class ResumedRuns;

// Runs the seeds of an experiment, each in a worker process of its own (this
// program started again), and writes in seed order: a line per finished
// seed, the summary rows, each seed's CSV in the CSV folder and the chart of
// the spread. Nothing replaces an earlier file until every output is
// written. A failed worker fails only its seed's row; Ctrl-C or SIGTERM
// stops the workers and keeps what finished so far as partial results.
class ExperimentRunner
{
public:
    ExperimentRunner(std::ostream& out, std::ostream& err, bool errIsTerminal, std::string workerProgram);

    // The outputs are open and checked; `images` is the fingerprint of the
    // images this process found (ModelImages), which every worker must have
    // run with. With `resumed`, the runs a stopped run of the experiment
    // finished are taken from it and not made again; once complete, the files
    // that run kept as .partial are removed. Returns the exit status.
    int run(const ExperimentPlan& options, const std::string& images, OutputFile* summaryFile,
            OutputFile* plotFile, OutputFile* compareFile, OutputFile* effectsFile = nullptr,
            OutputFile* plotDiffFile = nullptr, const ResumedRuns* resumed = nullptr);

    // Each parameter's default by name, as the comparison takes them to find
    // the cell of the colony as it is.
    static std::map<std::string, double> defaults();

    // How many workers the open-file limit lets run at once, at least one.
    static unsigned jobsDescriptorsAllow();

    // What a chart of the plan's runs records as drawn from; `baseline` is
    // the cell a sweep's chart sets the others against.
    static ChartDescription describe(const ExperimentPlan& plan, std::optional<std::uint64_t> baseline);

    // Where --csv-dir FOLDER puts a run's CSV: FOLDER/seed-S.csv, or in a
    // sweep FOLDER/cell-C/seed-S.csv.
    static std::string csvPath(const std::string& folder, bool varied, std::uint64_t cell, std::uint32_t seed);

private:
    std::ostream& out;
    std::ostream& err;
    bool errIsTerminal;
    std::string workerProgram;
};
} // namespace orvik

#endif

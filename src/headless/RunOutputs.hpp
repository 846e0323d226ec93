#ifndef ORVIK_RUN_OUTPUTS_HPP
#define ORVIK_RUN_OUTPUTS_HPP

#include "experiment/ExperimentPlan.hpp"
#include "headless/CommandContext.hpp"
#include "output/OutputFile.hpp"

#include <optional>
#include <string>

namespace orvik
{
// What a run of worlds (one seed or an experiment) checks before its first
// tick: the images, which the ticks depend on, and its outputs, which must
// not clash and must each be writable; none is touched until the run is
// complete.
class RunOutputs
{
public:
    // `csvPath` is a single run's --csv (empty: none; "-": standard output),
    // `sensitivityPath` a design's --sensitivity (empty: none), written by
    // the analysis after the runs but checked with the others now.
    // Returns the exit status to end with, or none when the run may start.
    std::optional<int> prepare(const CommandContext& context, const ExperimentPlan& plan,
                               const std::string& csvPath, bool allowMissingImages,
                               const std::string& sensitivityPath = std::string());

    // The images' fingerprint (ModelImages), which every worker must share.
    const std::string& images() const { return fingerprint; }
    // Each output opened, or null.
    OutputFile* csv() { return opened(csvFile); }
    OutputFile* plot() { return opened(plotFile); }
    OutputFile* plotDiff() { return opened(plotDiffFile); }
    OutputFile* summary() { return opened(summaryFile); }
    OutputFile* comparison() { return opened(compareFile); }
    OutputFile* effects() { return opened(effectsFile); }

private:
    static OutputFile* opened(OutputFile& file) { return file.isOpen() ? &file : nullptr; }

    std::string fingerprint;
    OutputFile csvFile, plotFile, summaryFile, compareFile, plotDiffFile;
    OutputFile effectsFile;
    OutputFile sensitivityFile; // opened to check it, never written
};
} // namespace orvik

#endif

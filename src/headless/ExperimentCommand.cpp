#include "headless/ExperimentCommand.hpp"

#include "experiment/ExperimentRunner.hpp"
#include "experiment/ResumedRuns.hpp"
#include "headless/RunOutputs.hpp"
#include "headless/SensitivityCommand.hpp"
#include "output/StopSignals.hpp"

#include <filesystem>
#include <fstream>
#include <optional>

namespace orvik
{
int ExperimentCommand::run(const CommandContext& context) const
{
    RunOutputs outputs;
    if (const std::optional<int> status =
            outputs.prepare(context, plan, std::string(), allowMissingImages, sensitivityPath))
        return *status;
    // With nothing kept to go on from, --resume runs from the start: one
    // command line serves a job's first start and its restarts.
    std::optional<ResumedRuns> resumed;
    if (OutputFile* summary = outputs.summary(); plan.resume && summary)
        if (const std::string kept = summary->keptPath(true);
            kept != summary->keptPath(false) && std::filesystem::exists(std::filesystem::symlink_status(kept)))
            if (const Problem problem = resumed.emplace().read(kept, plan, outputs.images()))
                return context.usageError(problem.reason(), false);
    const StopSignals signals;
    int status = 0;
    try
    {
        // A design's chart is its analysis's, drawn from the summary once
        // every run is in: the runner draws none.
        status = ExperimentRunner(context.out, context.err, context.errIsTerminal, context.workerProgram)
                     .run(plan, outputs.images(), outputs.summary(), design ? nullptr : outputs.plot(),
                          outputs.comparison(), outputs.effects(), outputs.plotDiff(), resumed ? &*resumed : nullptr);
    }
    catch (...)
    {
        return context.failedByException();
    }
    // Only a complete summary is analysed: one kept after a failure may be an earlier run's.
    if (status != 0 || !design)
        return status;
    std::ifstream summary(plan.summaryPath, std::ios::binary);
    if (!summary)
        return context.failed("the sensitivity: cannot read the summary '" + plan.summaryPath + "'");
    SensitivityCommand analysis;
    analysis.outPath = sensitivityPath;
    analysis.plotPath = plan.plotPath;
    analysis.runsDescription = ExperimentRunner::describe(plan, std::nullopt);
    analysis.tableToStandardOutput = false;
    return analysis.analyse(context, "the sensitivity", *design, summary, plan.summaryPath);
}
} // namespace orvik

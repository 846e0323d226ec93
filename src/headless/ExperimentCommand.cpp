#include "headless/ExperimentCommand.hpp"

#include "experiment/ExperimentRunner.hpp"
#include "experiment/ResumedRuns.hpp"
#include "headless/RunOutputs.hpp"
#include "output/StopSignals.hpp"

#include <filesystem>
#include <optional>

namespace orvik
{
int ExperimentCommand::run(const CommandContext& context) const
{
    RunOutputs outputs;
    if (const std::optional<int> status = outputs.prepare(context, plan, std::string(), allowMissingImages))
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
    try
    {
        return ExperimentRunner(context.out, context.err, context.errIsTerminal, context.workerProgram)
            .run(plan, outputs.images(), outputs.summary(), outputs.plot(), outputs.comparison(), outputs.effects(),
                 outputs.plotDiff(), resumed ? &*resumed : nullptr);
    }
    catch (...)
    {
        return context.failedByException();
    }
}
} // namespace orvik

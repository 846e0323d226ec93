#include "headless/ExperimentCommand.hpp"

#include "experiment/ExperimentRunner.hpp"
#include "headless/RunOutputs.hpp"
#include "output/StopSignals.hpp"

#include <optional>

namespace orvik
{
int ExperimentCommand::run(const CommandContext& context) const
{
    RunOutputs outputs;
    if (const std::optional<int> status = outputs.prepare(context, plan, std::string(), allowMissingImages))
        return *status;
    const StopSignals signals;
    try
    {
        return ExperimentRunner(context.out, context.err, context.errIsTerminal, context.workerProgram)
            .run(plan, outputs.images(), outputs.summary(), outputs.plot(), outputs.comparison(), outputs.effects());
    }
    catch (...)
    {
        return context.failedByException();
    }
}
} // namespace orvik

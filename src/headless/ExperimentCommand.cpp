#include "headless/ExperimentCommand.hpp"

#include "experiment/ExperimentRunner.hpp"
#include "headless/RunOutputs.hpp"
#include "headless/SensitivityCommand.hpp"
#include "output/FileIdentity.hpp"
#include "output/OutputFile.hpp"
#include "output/StopSignals.hpp"

#include <fstream>
#include <optional>

namespace orvik
{
int ExperimentCommand::run(const CommandContext& context) const
{
    // A design's chart is its analysis's, drawn from the summary once every
    // run is in: the runner draws none.
    ExperimentPlan runs = plan;
    std::string chartPath;
    if (design)
    {
        chartPath = plan.plotPath;
        runs.plotPath.clear();
        const std::pair<const char*, const std::string*> analysed[] = {{"--sensitivity", &sensitivityPath},
                                                                       {"--plot", &chartPath}};
        const std::pair<const char*, const std::string*> others[] = {
            {"--summary", &plan.summaryPath}, {"--compare", &plan.comparePath}, {"--csv-dir", &plan.csvDir}};
        for (const auto& [option, path] : analysed)
        {
            if (path->empty())
                continue;
            for (const auto& [other, otherPath] : others)
                if (!otherPath->empty() && FileIdentity::same(*path, *otherPath))
                    return context.usageError(std::string(option) + " and " + other + " name one file, '" + *path + "'",
                                              false);
            // Checked writable now, not after the runs.
            OutputFile probe;
            if (const std::string problem = probe.open(*path, option == std::string("--plot") ? "plot" : "sensitivity table");
                !problem.empty())
                return context.usageError(problem, false);
        }
        if (!sensitivityPath.empty() && !chartPath.empty() && FileIdentity::same(sensitivityPath, chartPath))
            return context.usageError("--sensitivity and --plot name one file, '" + chartPath + "'", false);
    }
    RunOutputs outputs;
    if (const std::optional<int> status = outputs.prepare(context, runs, std::string(), allowMissingImages))
        return *status;
    const StopSignals signals;
    int status = 0;
    try
    {
        status = ExperimentRunner(context.out, context.err, context.errIsTerminal, context.workerProgram)
                     .run(runs, outputs.images(), outputs.summary(), outputs.plot(), outputs.comparison());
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
    analysis.plotPath = chartPath;
    analysis.tableToStandardOutput = false;
    return analysis.analyse(context, "the sensitivity", *design, summary, plan.summaryPath);
}
} // namespace orvik

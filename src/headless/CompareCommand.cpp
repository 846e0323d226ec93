#include "headless/CompareCommand.hpp"

#include "common/Problem.hpp"
#include "experiment/CellComparison.hpp"
#include "experiment/ExperimentRunner.hpp"
#include "experiment/MainEffects.hpp"
#include "experiment/SeedList.hpp"
#include "experiment/SummaryMerge.hpp"
#include "headless/OutputClash.hpp"
#include "output/OutputFile.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace orvik
{
int CompareCommand::run(const CommandContext& context) const
{
    const std::string& name = summaryPath;
    if (const Problem clash = OutputClash::ofCompare(*this, context.outDescriptor))
        return context.usageError("compare: " + clash.reason(), false);
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(name, error);
    if (!std::filesystem::is_regular_file(status))
        return context.usageError("compare: '" + name + "' is " +
                                      (std::filesystem::exists(status) ? "not a regular file" : "missing"),
                                  false);
    std::ifstream file(name, std::ios::binary);
    SummaryMerge::Part part{name, {}};
    // Bounded as merge reads a part: the header first, lines of a summary's length.
    const Problem refusal = Problem::from(SummaryMerge::read(file, SeedList::largestSeed + 1, part));
    if (!file.is_open() || file.bad())
        return context.usageError("compare: cannot read '" + name + "'", false);
    if (refusal)
        return context.usageError("compare: " + refusal.reason(), false);
    std::ostringstream table;
    if (const Problem problem = CellComparison::write(part.text, baseline, ExperimentRunner::defaults(), table))
        return context.usageError("compare: " + name + ": " + problem.reason(), false);
    // The main effects are complete in their file before the comparison is written.
    if (!effectsPath.empty())
    {
        std::ostringstream effects;
        if (const Problem problem = MainEffects::write(part.text, baseline, ExperimentRunner::defaults(), effects))
            return context.usageError("compare: --effects: " + name + ": " + problem.reason(), false);
        OutputFile file;
        if (const Problem problem = Problem::from(file.open(effectsPath, "main effects")))
            return context.usageError("compare: " + problem.reason(), false);
        file.stream() << effects.str();
        if (const Problem problem = Problem::from(file.keep(false)))
            return context.failed("compare: " + problem.reason());
    }
    context.out << table.str() << std::flush;
    if (!context.out)
        return context.failed("compare: writing to standard output failed");
    return 0;
}
} // namespace orvik

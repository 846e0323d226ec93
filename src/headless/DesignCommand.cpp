#include "headless/DesignCommand.hpp"

#include "experiment/DesignFile.hpp"
#include "output/OutputFile.hpp"

namespace orvik
{
int DesignCommand::run(const CommandContext& context) const
{
    // A file that cannot be opened is refused before any work, as an experiment's outputs are.
    OutputFile file;
    if (const Problem problem = Problem::from(file.open(outPath, "design")))
        return context.usageError("design: " + problem.reason(), false);
    DesignFile::write(design, file.stream());
    file.stream() << std::flush;
    if (!file.stream())
        return context.failed("design: writing the design to '" + outPath + "' failed");
    if (const Problem problem = Problem::from(file.keep(false)))
        return context.failed("design: " + problem.reason());
    return 0;
}
} // namespace orvik

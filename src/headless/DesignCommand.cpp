#include "headless/DesignCommand.hpp"

#include "experiment/DesignFile.hpp"

namespace orvik
{
int DesignCommand::run(const CommandContext& context) const
{
    if (const Problem problem = DesignFile::write(design, outPath))
        return context.failed("design: " + problem.reason());
    return 0;
}
} // namespace orvik

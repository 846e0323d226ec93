#include "headless/RunOutputs.hpp"

#include "common/ImageFolder.hpp"
#include "common/Problem.hpp"
#include "headless/OutputClash.hpp"
#include "world/ModelImages.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace orvik
{
namespace
{
// Whether a file can be made in `folder`: tried with a file of its own, as
// permissions alone do not tell (a read-only file system, or root).
Problem folderRefusesFiles(const std::string& folder)
{
    std::string probe = (std::filesystem::path(folder) / ".tessary-probe.XXXXXX").string();
    const int descriptor = ::mkstemp(probe.data());
    if (descriptor < 0)
        return Problem::because(std::strerror(errno));
    ::close(descriptor);
    ::unlink(probe.c_str());
    return {};
}
} // namespace

std::optional<int> RunOutputs::prepare(const CommandContext& context, const ExperimentPlan& plan,
                                       const std::string& csvPath, bool allowMissingImages,
                                       const std::string& sensitivityPath)
{
    if (!ImageFolder::exists())
        // No world can be made without its images.
        return context.failed(ImageFolder::notFoundLine());
    // The ticks depend on the images' sizes: a run with one missing would
    // pass for the same run with other ticks.
    const std::vector<ModelImages::Image> loaded = ModelImages::load();
    if (!allowMissingImages)
        for (const ModelImages::Image& image : loaded)
            if (!image.loaded)
            {
                std::error_code error;
                return context.failed("cannot load the image '" + image.path + "'" +
                                      (std::filesystem::exists(image.path, error) ? "" : ": no such file") +
                                      "; the ticks depend on its size (--allow-missing-images runs without it)");
            }
    fingerprint = ModelImages::fingerprint(loaded);

    Problem clash = OutputClash::ofRun(plan, csvPath, sensitivityPath);
    if (!clash)
        clash = OutputClash::withStandardOutput(plan, csvPath, context.outDescriptor, sensitivityPath);
    if (clash)
        return context.usageError(clash.reason(), false);
    // Every output is checked before the run; none is touched until it is complete.
    Problem reason;
    if (!csvPath.empty() && csvPath != "-")
        reason = Problem::from(csvFile.open(csvPath, "CSV"));
    if (!reason && !plan.plotPath.empty())
        reason = Problem::from(plotFile.open(plan.plotPath, "plot"));
    if (!reason && !plan.summaryPath.empty())
        reason = Problem::from(summaryFile.open(plan.summaryPath, "summary"));
    if (!reason && !plan.comparePath.empty())
        reason = Problem::from(compareFile.open(plan.comparePath, "comparison"));
    if (!reason && !plan.plotDiffPath.empty())
        reason = Problem::from(plotDiffFile.open(plan.plotDiffPath, "difference chart"));
    if (!reason && !plan.effectsPath.empty())
        reason = Problem::from(effectsFile.open(plan.effectsPath, "main effects"));
    if (!reason && !sensitivityPath.empty())
        reason = Problem::from(sensitivityFile.open(sensitivityPath, "sensitivity table"));
    if (!reason && !plan.csvDir.empty())
    {
        std::error_code error;
        std::filesystem::create_directories(plan.csvDir, error);
        if (error || !std::filesystem::is_directory(plan.csvDir))
            reason = Problem::because("cannot make the CSV folder '" + plan.csvDir + "'" +
                                      (error ? ": " + error.message() : std::string()));
        else if (const Problem refusal = folderRefusesFiles(plan.csvDir))
            reason = Problem::because("cannot write in the CSV folder '" + plan.csvDir + "': " + refusal.reason());
    }
    if (reason)
        return context.usageError(reason.reason(), false);
    return std::nullopt;
}
} // namespace orvik

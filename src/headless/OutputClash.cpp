#include "headless/OutputClash.hpp"

#include "common/DecimalNumber.hpp"
#include "common/ImageFolder.hpp"
#include "output/FileIdentity.hpp"
#include "world/ModelImages.hpp"

#include <sys/stat.h>

#include <filesystem>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

namespace orvik
{
namespace
{
using Named = std::vector<std::pair<const char*, std::string>>;

// The number in `name` between `prefix` and `suffix`, as this program writes it.
std::optional<std::uint64_t> numberIn(const std::string& name, std::string_view prefix, std::string_view suffix,
                                      std::uint64_t largest)
{
    if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return std::nullopt;
    return DecimalNumber::parse(std::string_view(name).substr(prefix.size(), name.size() - prefix.size() - suffix.size()),
                                0, largest, DecimalNumber::Zeros::refused);
}
} // namespace

std::optional<OutputClash::RunCsv> OutputClash::runCsvIn(const std::string& path, const std::string& csvDir)
{
    if (csvDir.empty())
        return std::nullopt;
    const std::filesystem::path file(path);
    const std::optional<std::uint64_t> seed =
        numberIn(file.filename().string(), "seed-", ".csv", SeedList::largestSeed);
    if (!seed)
        return std::nullopt;
    const std::filesystem::path folder = file.parent_path();
    auto isCsvDir = [&csvDir](const std::filesystem::path& candidate) {
        return FileIdentity::same(candidate.empty() ? "." : candidate.string(), csvDir);
    };
    if (isCsvDir(folder))
        return RunCsv{std::nullopt, static_cast<std::uint32_t>(*seed)};
    const std::optional<std::uint64_t> cell =
        numberIn(folder.filename().string(), "cell-", "", ParameterGrid::maxCells - 1);
    if (cell && isCsvDir(folder.parent_path()))
        return RunCsv{cell, static_cast<std::uint32_t>(*seed)};
    return std::nullopt;
}

Problem OutputClash::ofRun(const ExperimentPlan& options, const std::string& csvPath,
                           const std::string& sensitivityPath)
{
    Named outputs;
    if (!csvPath.empty() && csvPath != "-")
        outputs.emplace_back("--csv", csvPath);
    if (!options.plotPath.empty())
        outputs.emplace_back("--plot", options.plotPath);
    if (!options.plotDiffPath.empty())
        outputs.emplace_back("--plot-diff", options.plotDiffPath);
    if (!options.summaryPath.empty())
        outputs.emplace_back("--summary", options.summaryPath);
    if (!options.comparePath.empty())
        outputs.emplace_back("--compare", options.comparePath);
    if (!options.effectsPath.empty())
        outputs.emplace_back("--effects", options.effectsPath);
    if (!sensitivityPath.empty())
        outputs.emplace_back("--sensitivity", sensitivityPath);
    for (std::size_t i = 0; i < outputs.size(); ++i)
        for (std::size_t j = i + 1; j < outputs.size(); ++j)
            if (FileIdentity::same(outputs[i].second, outputs[j].second))
                return Problem::because(std::string(outputs[i].first) + " '" + outputs[i].second + "' and " +
                                        outputs[j].first + " '" + outputs[j].second + "' name the same file");
    const RunList runs = options.runs();
    if (!options.csvDir.empty())
        for (const auto& [flag, path] : outputs)
        {
            if (FileIdentity::same(path, options.csvDir))
                return Problem::because(std::string(flag) + " '" + path + "' is the CSV folder '" + options.csvDir +
                                        "'");
            // Only a file this experiment writes: a sweep's CSVs are in cell folders.
            const std::optional<RunCsv> csv = runCsvIn(path, options.csvDir);
            if (csv && csv->cell.has_value() == options.grid.varied() && runs.contains(csv->cell.value_or(0), csv->seed))
                return Problem::because(std::string(flag) + " '" + path + "' is " +
                                        (csv->cell ? "cell " + std::to_string(*csv->cell) + ", " : std::string()) +
                                        "seed " + std::to_string(csv->seed) + "'s CSV in --csv-dir '" +
                                        options.csvDir + "'");
        }
    for (const auto& [flag, path] : outputs)
        for (const char* file : ModelImages::allFiles)
            if (const std::string image = ImageFolder::pathOf(file); FileIdentity::same(path, image))
                return Problem::because(std::string(flag) + " '" + path + "' is the image '" + image + "'");
    return {};
}

Problem OutputClash::ofMerge(const MergeCommand& options)
{
    const std::string& plot = options.plotPath;
    const std::pair<const char*, const std::string*> outputs[] = {{"--plot", &plot},
                                                                  {"--compare", &options.comparePath},
                                                                  {"--effects", &options.effectsPath},
                                                                  {"--plot-diff", &options.plotDiffPath},
                                                                  {"--sensitivity", &options.sensitivityPath}};
    // Each output against every other.
    for (std::size_t i = 0; i < std::size(outputs); ++i)
        for (std::size_t j = i + 1; j < std::size(outputs); ++j)
            if (!outputs[i].second->empty() && !outputs[j].second->empty() &&
                FileIdentity::same(*outputs[i].second, *outputs[j].second))
                return Problem::because(std::string(outputs[i].first) + " '" + *outputs[i].second + "' and " +
                                        outputs[j].first + " '" + *outputs[j].second + "' name the same file");
    for (const auto& [flag, path] : outputs)
    {
        if (path->empty())
            continue;
        const std::string named = std::string(flag) + " '" + *path + "'";
        if (!options.toStandardOutput() && FileIdentity::same(*path, options.output))
            return Problem::because(named + " is also the merged file");
        for (const std::string& part : options.parts)
            if (FileIdentity::same(*path, part))
                return Problem::because(named + " is also the part '" + part + "'");
        // The analysis reads the design file after the merge.
        if (!options.designPath.empty() && FileIdentity::same(*path, options.designPath))
            return Problem::because(named + " is also the design file '" + options.designPath + "'");
        // The merge does not know the runs: any file of a run's name is one.
        if (runCsvIn(*path, options.csvDir))
            return Problem::because(named + " is a run's CSV in --csv-dir '" + options.csvDir + "'");
    }
    // The charts are drawn from the runs' CSVs: the merged file may not replace one.
    if ((!plot.empty() || !options.plotDiffPath.empty()) && !options.toStandardOutput() &&
        runCsvIn(options.output, options.csvDir))
        return Problem::because("the merged file '" + options.output + "' is a run's CSV in --csv-dir '" +
                                options.csvDir + "'");
    return {};
}

Problem OutputClash::withStandardOutput(const ExperimentPlan& options, const std::string& csvPath, int outDescriptor,
                                       const std::string& sensitivityPath)
{
    const bool csvToStandardOutput = csvPath == "-";
    struct stat standardOutput = {};
    if (outDescriptor < 0 || ::fstat(outDescriptor, &standardOutput) != 0)
        return {};
    // Rows or lines of their own go to standard output unless quiet.
    if (options.quiet && !csvToStandardOutput)
        return {};
    const Named files = {{"--csv", csvToStandardOutput ? std::string() : csvPath},
                         {"--plot", options.plotPath},
                         {"--plot-diff", options.plotDiffPath},
                         {"--summary", options.summaryPath},
                         {"--compare", options.comparePath},
                         {"--effects", options.effectsPath},
                         {"--sensitivity", sensitivityPath}};
    for (const auto& [option, path] : files)
    {
        struct stat file = {};
        if (!path.empty() && ::stat(path.c_str(), &file) == 0 && file.st_dev == standardOutput.st_dev &&
            file.st_ino == standardOutput.st_ino)
            return Problem::because(std::string(option) + " '" + path + "' is standard output, where " +
                                    (csvToStandardOutput ? "the CSV goes" : "the report goes") + " too");
    }
    return {};
}

Problem OutputClash::ofCompare(const CompareCommand& compare, int outDescriptor)
{
    const std::string& effects = compare.effectsPath;
    if (effects.empty())
        return {};
    if (FileIdentity::same(effects, compare.summaryPath))
        return Problem::because("--effects '" + effects + "' is also the summary '" + compare.summaryPath + "'");
    struct stat standardOutput = {}, file = {};
    if (outDescriptor >= 0 && ::fstat(outDescriptor, &standardOutput) == 0 && ::stat(effects.c_str(), &file) == 0 &&
        file.st_dev == standardOutput.st_dev && file.st_ino == standardOutput.st_ino)
        return Problem::because("--effects '" + effects + "' is standard output, where the comparison goes too");
    return {};
}
} // namespace orvik

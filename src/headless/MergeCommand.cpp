#include "headless/MergeCommand.hpp"

#include "common/Problem.hpp"
#include "experiment/CellComparison.hpp"
#include "experiment/DesignDescription.hpp"
#include "experiment/DesignFile.hpp"
#include "experiment/ExperimentRunner.hpp"
#include "experiment/MainEffects.hpp"
#include "experiment/MergedChart.hpp"
#include "experiment/SummaryMerge.hpp"
#include "headless/OutputClash.hpp"
#include "headless/SensitivityCommand.hpp"
#include "output/FileIdentity.hpp"
#include "output/OutputFile.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <utility>

namespace orvik
{
int MergeCommand::run(const CommandContext& context) const
{
    if (const Problem clash = OutputClash::ofMerge(*this))
        return context.usageError("merge: " + clash.reason(), false);
    // The design the slices ran, for the analysis and for what the charts record.
    std::optional<Design> analysed = design;
    if (!analysed && !designPath.empty())
        if (const Problem problem = DesignFile::read(designPath, analysed.emplace()))
            return context.usageError("merge: " + problem.reason(), false);
    std::vector<SummaryMerge::Part> read;
    // Which part each file was first named as, by the file itself (device and
    // inode) or, for a name that is no file, by its resolved path: a slice
    // array of thousands of parts must not compare every pair.
    std::map<std::pair<dev_t, ino_t>, std::size_t> partOfFile;
    std::map<std::filesystem::path, std::size_t> partOfName;
    auto firstNamed = [&](std::size_t i) -> std::size_t {
        struct stat file = {};
        if (::stat(parts[i].c_str(), &file) == 0)
            return partOfFile.emplace(std::pair{file.st_dev, file.st_ino}, i).first->second;
        std::error_code error;
        const std::filesystem::path resolved = FileIdentity::resolved(parts[i], error);
        return error ? i : partOfName.emplace(resolved, i).first->second;
    };
    for (std::size_t i = 0; i < parts.size(); ++i)
    {
        const std::string& name = parts[i];
        if (!toStandardOutput() && FileIdentity::same(name, output))
            return context.usageError("merge: the merged file '" + output + "' is also the part '" + name + "'",
                                      false);
        if (const std::size_t j = firstNamed(i); j != i)
            return context.usageError("merge: the part '" + name + "' is named twice" +
                                          (name == parts[j] ? "" : " (as '" + parts[j] + "')"),
                                      false);
        std::error_code error;
        if (std::filesystem::is_directory(name, error))
            return context.usageError("merge: the part '" + name + "' is a directory, not a summary", false);
        std::ifstream file(name, std::ios::binary);
        if (!file)
            return context.usageError("merge: cannot read '" + name + "'", false);
        SummaryMerge::Part part{name, {}};
        // Bounded reading: a part can hold at most every seed once.
        if (const Problem refusal = Problem::from(SummaryMerge::read(file, seeds.size(), part)))
            return context.usageError("merge: " + refusal.reason(), false);
        if (file.bad())
            return context.usageError("merge: cannot read '" + name + "'", false);
        read.push_back(std::move(part));
    }
    SummaryMerge::Merged merged;
    if (const Problem refusal = Problem::from(SummaryMerge::merge(seeds, read, merged)))
        return context.usageError("merge: " + refusal.reason(), false);
    if (baseline && std::none_of(merged.table.rows.begin(), merged.table.rows.end(),
                                 [this](const SummaryTable::Row& row) { return row.cell == *baseline; }))
        return context.usageError("merge: --baseline: the merged summary has no cell " + std::to_string(*baseline),
                                  false);
    if (!effectsPath.empty() && MainEffects::varied(merged.table).empty())
        return context.usageError("merge: --effects: the merged summary varies no parameter", false);
    if (!effectsPath.empty() && merged.table.hasDesignSeed)
        return context.usageError(std::string("merge: --effects: ") + MainEffects::designStudy, false);
    // One process draws a design's analysis as its chart, never a panel a cell.
    if (!plotPath.empty() && sensitivityPath.empty() && merged.table.hasDesignSeed)
        return context.usageError("merge: --plot: a design's chart is its sensitivity analysis's: add --sensitivity "
                                  "S.csv and the design the slices ran",
                                  false);
    // A design's difference chart names the design, as one process's does.
    if (!plotDiffPath.empty() && !analysed && merged.table.hasDesignSeed)
        return context.usageError("merge: --plot-diff: a design's chart names its design: add the design the slices "
                                  "ran, --design-file D.csv or their --design and --range",
                                  false);
    if (analysed)
        if (const std::string mismatch = DesignDescription::mismatch(*analysed, merged.table); !mismatch.empty())
            return context.usageError("merge: " + mismatch, false);
    OutputFile file, comparison, chart, diffChart, effects;
    Problem problem;
    if (!toStandardOutput())
        problem = Problem::from(file.open(output, "merged summary"));
    if (!problem && !comparePath.empty())
        problem = Problem::from(comparison.open(comparePath, "comparison"));
    if (!problem && !effectsPath.empty())
        problem = Problem::from(effects.open(effectsPath, "main effects"));
    // With --sensitivity the chart is the analysis's, drawn after it.
    if (!problem && !plotPath.empty() && sensitivityPath.empty())
        problem = Problem::from(chart.open(plotPath, "plot"));
    if (!problem && !plotDiffPath.empty())
        problem = Problem::from(diffChart.open(plotDiffPath, "difference chart"));
    if (problem)
        return context.usageError(problem.reason(), false);
    // Drawn before anything is written: a run's CSV missing or cut short is
    // refused as a bad part is.
    if (chart.isOpen() || diffChart.isOpen())
        if (const Problem missing = Problem::from(
                MergedChart::write(merged.table, seeds, csvDir, chart.isOpen() ? &chart.stream() : nullptr,
                                   diffChart.isOpen() ? &diffChart.stream() : nullptr, baseline,
                                   analysed ? &*analysed : nullptr)))
            return context.usageError("merge: " + missing.reason(), false);
    if (file.isOpen())
    {
        file.stream() << merged.text << std::flush;
        if (!file.stream())
            problem = Problem::because("writing the merged summary to '" + output + "' failed");
    }
    if (!problem && comparison.isOpen())
        if (const Problem unfit =
                CellComparison::write(merged.table, baseline, ExperimentRunner::defaults(), comparison.stream()))
            problem = Problem::because("merge: the comparison: " + unfit.reason());
    if (!problem && effects.isOpen())
        if (const Problem unfit =
                MainEffects::write(merged.table, baseline, ExperimentRunner::defaults(), effects.stream()))
            problem = Problem::because("merge: the main effects: " + unfit.reason());
    // Every file is written before any replaces an earlier one: the charts,
    // the comparison, the main effects, the merged summary last (or to
    // standard output, as with --csv -: the merged summary alone goes there).
    std::vector<OutputFile*> files;
    for (OutputFile* written : {&chart, &diffChart, &comparison, &effects, &file})
        if (written->isOpen())
            files.push_back(written);
    for (OutputFile* written : files)
        if (!problem)
            problem = Problem::from(written->finish(false));
    if (!problem && toStandardOutput())
    {
        context.out << merged.text << std::flush;
        if (!context.out)
            problem = Problem::because("writing the merged summary to standard output failed");
    }
    for (OutputFile* written : files)
        if (!problem)
            problem = Problem::from(written->commit(false));
    // The merged file is complete either way; rows that are not `ok` still fail the merge.
    if (!problem)
        if (const Problem notOk = SummaryMerge::rowsNotOk(read, merged))
            problem = Problem::because("merge: " + notOk.reason());
    if (problem)
        return context.failed(problem.reason());
    if (!sensitivityPath.empty())
    {
        SensitivityCommand analysis;
        analysis.designPath = designPath;
        analysis.outPath = sensitivityPath;
        analysis.plotPath = plotPath;
        analysis.runsDescription = MergedChart::describe(merged.table, seeds);
        std::istringstream runs(merged.text);
        return analysis.analyse(context, "merge", *analysed, runs, toStandardOutput() ? "the merged summary" : output);
    }
    return 0;
}
} // namespace orvik

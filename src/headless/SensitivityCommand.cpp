#include "headless/SensitivityCommand.hpp"

#include "experiment/DesignDescription.hpp"
#include "experiment/DesignFile.hpp"
#include "experiment/PointOutcomes.hpp"
#include "experiment/SensitivityAnalysis.hpp"
#include "experiment/SensitivityChart.hpp"
#include "output/FileIdentity.hpp"
#include "output/OutputFile.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace orvik
{
namespace
{
// Points without a value are told one a line, up to this many.
constexpr std::size_t mostMissingTold = 20;
} // namespace

int SensitivityCommand::run(const CommandContext& context) const
{
    const std::string command = "sensitivity";
    // Neither output may replace what the analysis reads, nor the other.
    const std::pair<const char*, const std::string*> outputs[] = {{"--out", &outPath}, {"--plot", &plotPath}};
    for (const auto& [option, path] : outputs)
    {
        if (path->empty())
            continue;
        for (const auto& [what, input] : {std::pair{"the runs' file", &runsPath}, std::pair{"the design file", &designPath}})
            if (FileIdentity::same(*path, *input))
                return context.usageError(command + ": " + option + " '" + *path + "' is " + what, false);
    }
    if (!outPath.empty() && !plotPath.empty() && FileIdentity::same(outPath, plotPath))
        return context.usageError(command + ": --out and --plot name one file, '" + outPath + "'", false);
    Design design;
    if (const Problem problem = DesignFile::read(designPath, design))
        return context.usageError(command + ": " + problem.reason(), false);
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(runsPath, error);
    if (!std::filesystem::is_regular_file(status))
        return context.usageError(command + ": '" + runsPath + "' is " +
                                      (std::filesystem::exists(status) ? "not a regular file" : "missing"),
                                  false);
    std::ifstream runs(runsPath, std::ios::binary);
    if (!runs)
        return context.usageError(command + ": cannot read '" + runsPath + "'", false);
    return analyse(context, command, design, runs, runsPath);
}

int SensitivityCommand::analyse(const CommandContext& context, const std::string& command, const Design& design,
                                std::istream& runs, const std::string& runsName) const
{
    if (levels && design.method != Design::Method::morris)
        return context.usageError(command + ": --levels is a Morris design's; '" + designPath + "' is a " +
                                      DesignFile::methodName(design.method) + " design",
                                  false);
    const unsigned gridLevels = levels ? *levels : design.levels >= 2 ? design.levels : defaultLevels;
    SensitivityAnalysis analysis;
    if (const Problem problem = SensitivityAnalysis::of(design, gridLevels, analysis))
        return context.usageError(command + ": the design: " + problem.reason(), false);
    PointOutcomes::Values values;
    if (const Problem problem = PointOutcomes::read(runs, runsName, design, outcomes, values))
        return context.usageError(command + ": " + problem.reason(), false);
    if (!values.missing.empty())
    {
        for (std::size_t i = 0; i < values.missing.size() && i < mostMissingTold; ++i)
            context.failed(command + ": " + values.missing[i]);
        if (values.missing.size() > mostMissingTold)
            context.failed(command + ": and " + std::to_string(values.missing.size() - mostMissingTold) +
                           " more points without a value");
        return CommandContext::runFailed;
    }
    for (const std::string& note : values.leftOut)
        context.failed(command + ": " + note);

    std::vector<SensitivityChart::Outcome> outcomesRead;
    std::ostringstream table;
    table.imbue(std::locale::classic());
    SensitivityAnalysis::writeHeader(table);
    for (std::size_t o = 0; o < values.outcomes.size(); ++o)
    {
        SensitivityChart::Outcome outcome{values.outcomes[o], analysis.indices(values.values[o], resamples)};
        SensitivityAnalysis::writeRows(table, outcome.name, outcome.indices);
        outcomesRead.push_back(std::move(outcome));
    }
    OutputFile out, chart;
    Problem problem;
    if (!outPath.empty())
        problem = Problem::from(out.open(outPath, "sensitivity table"));
    if (!problem && !plotPath.empty())
        problem = Problem::from(chart.open(plotPath, "plot"));
    if (problem)
        return context.usageError(problem.reason(), false);
    if (out.isOpen())
        out.stream() << table.str();
    if (chart.isOpen())
    {
        ChartDescription description = runsDescription;
        description.design = DesignDescription::of(design);
        // A Morris analysis's effects are scaled by the levels it took.
        if (design.method == Design::Method::morris)
            description.design->levels = gridLevels;
        SensitivityChart::write(chart.stream(), design.method, outcomesRead, description);
    }
    // Both are written before either replaces an earlier file.
    std::vector<OutputFile*> files;
    for (OutputFile* file : {&chart, &out})
        if (file->isOpen())
            files.push_back(file);
    for (OutputFile* file : files)
        if (!problem)
            problem = Problem::from(file->finish(false));
    if (!problem && outPath.empty() && tableToStandardOutput)
    {
        context.out << table.str() << std::flush;
        if (!context.out)
            problem = Problem::because(command + ": writing to standard output failed");
    }
    for (OutputFile* file : files)
        if (!problem)
            problem = Problem::from(file->commit(false));
    if (problem)
        return context.failed(problem.reason());
    return 0;
}
} // namespace orvik

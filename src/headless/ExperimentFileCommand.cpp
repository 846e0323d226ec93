#include "headless/ExperimentFileCommand.hpp"

#include "experiment/ParameterGrid.hpp"
#include "headless/CommandLine.hpp"
#include "headless/ExperimentFile.hpp"
#include "headless/HeadlessOptions.hpp"
#include "output/FileIdentity.hpp"

#include <array>
#include <utility>

namespace orvik
{
namespace
{
// The file's key for each option an experiment's refusal can be about.
constexpr std::array<std::pair<const char*, const char*>, 19> keys = {{
    {"--seeds", "seeds"},
    {"--ticks", "ticks"},
    {"--every", "every"},
    {"--jobs", "jobs"},
    {"--shard", "shard"},
    {"--set", "set"},
    {"--vary", "vary"},
    {"--summary", "outputs.summary"},
    {"--csv-dir", "outputs.csv_dir"},
    {"--plot", "outputs.plot"},
    {"--compare", "outputs.compare"},
    {"--effects", "outputs.effects"},
    {"--baseline", "outputs.baseline"},
    {"--plot-diff", "outputs.plot_diff"},
    {"--range", "range"},
    {"--design", "design"},
    {"--design-seed", "design.seed"},
    {"--design-file", "design_file"},
    {"--sensitivity", "outputs.sensitivity"},
}};

std::string keyOf(const OptionRefusal::Value& value)
{
    for (const auto& [option, key] : keys)
        if (value.option == option)
            return value.parameter.empty() ? key : std::string(key) + "." + value.parameter;
    return {};
}

// "FILE:LINE: KEY: reason", at the last in the file of the keys the refusal
// is about: a check across keys is failed by the second one written.
std::string placed(const std::string& path, const ExperimentFile::KeyLines& lines, const OptionRefusal& refusal)
{
    const std::pair<const std::string, std::uint32_t>* last = nullptr;
    for (const OptionRefusal::Value& value : refusal.about)
        if (const auto at = lines.find(keyOf(value)); at != lines.end() && (!last || at->second > last->second))
            last = &*at;
    if (!last)
        return path + ": " + refusal.problem().reason();
    return path + ":" + std::to_string(last->second) + ": " + last->first + ": " + refusal.reason;
}
} // namespace

Problem ExperimentFileCommand::read(ExperimentCommand& experiment) const
{
    // Each parameter's value is checked as --vary checks it, so that the
    // file's line and key can be named.
    auto check = [](const std::string& name, const std::string& value) {
        ParameterGrid grid;
        return grid.vary(name + "=" + value);
    };
    OptionFields fields;
    ExperimentFile::KeyLines lines;
    if (std::string problem = ExperimentFile::read(path, check, fields, &lines); !problem.empty())
        return Problem::because("run: " + problem);
    fields.resume = resume;
    // Each value as the option library checks it, then the checks that need
    // more than one, as for the same options typed; said at the file's key.
    OptionRefusal refusal = CommandLine::checkExperimentValues(fields);
    if (!refusal)
        refusal = HeadlessOptions::experiment(fields, experiment);
    if (refusal)
        return Problem::because("run: " + placed(path, lines, refusal));
    // An output must not replace the file that describes the experiment.
    const ExperimentPlan& plan = experiment.plan;
    for (const auto& [key, output] : {std::pair{"outputs.summary", &plan.summaryPath},
                                      std::pair{"outputs.compare", &plan.comparePath},
                                      std::pair{"outputs.effects", &plan.effectsPath},
                                      std::pair{"outputs.plot", &plan.plotPath},
                                      std::pair{"outputs.plot_diff", &plan.plotDiffPath},
                                      std::pair{"outputs.csv_dir", &plan.csvDir},
                                      std::pair{"outputs.sensitivity", &std::as_const(experiment.sensitivityPath)}})
        if (!output->empty() && FileIdentity::same(*output, path))
            return Problem::because("run: " + path + ":" + std::to_string(lines.at(key)) + ": " + key + ": '" + *output +
                                    "' is the experiment file itself");
    return {};
}

int ExperimentFileCommand::run(const CommandContext& context) const
{
    ExperimentCommand experiment;
    if (const Problem problem = read(experiment))
        return context.usageError(problem.reason(), true);
    return experiment.run(context);
}
} // namespace orvik

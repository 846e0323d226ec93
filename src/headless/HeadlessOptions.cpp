#include "headless/HeadlessOptions.hpp"

#include "common/DecimalNumber.hpp"
#include "common/SeedInput.hpp"
#include "experiment/DesignFile.hpp"
#include "experiment/DesignRequest.hpp"
#include "headless/CommandLine.hpp"
#include "output/ProgramNames.hpp"
#include "report/DiffPlot.hpp"
#include "report/SweepPlot.hpp"

#include <sched.h>
#include <unistd.h>

#include <algorithm>

#ifndef TESSARY_VERSION
#define TESSARY_VERSION "unknown"
#endif

namespace orvik
{
namespace
{
using Fields = CommandLine::Fields;

bool given(const std::vector<std::string>& args, const char* option)
{
    return std::find(args.begin(), args.end(), option) != args.end();
}

OptionRefusal requested(const Fields& f, Design& design);

Problem merge(const Fields& f, MergeCommand& merge)
{
    if (f.mergeFiles.size() < 2)
        return Problem::because("merge needs the merged file and at least one part");
    merge.output = f.mergeFiles.front();
    merge.comparePath = f.mergeCompare;
    merge.effectsPath = f.mergeEffects;
    merge.plotPath = f.mergePlot;
    merge.plotDiffPath = f.mergePlotDiff;
    merge.csvDir = f.mergeCsvDir;
    merge.parts.assign(f.mergeFiles.begin() + 1, f.mergeFiles.end());
    // A summary holds no rows over time: the chart is drawn from the runs' CSVs.
    if (!merge.plotPath.empty() && merge.csvDir.empty() && f.mergeSensitivity.empty())
        return Problem::because("merge --plot needs --csv-dir D, the folder the parts' runs wrote their CSVs to");
    if (!merge.plotDiffPath.empty() && merge.csvDir.empty())
        return Problem::because(
            "merge --plot-diff needs --csv-dir D, the folder the parts' runs wrote their CSVs to");
    if (merge.plotPath.empty() && merge.plotDiffPath.empty() && !merge.csvDir.empty())
        return Problem::because("merge --csv-dir is read for --plot alone; add --plot G.svg or leave it out");
    if (const std::string problem = SeedList::parse(f.mergeSeeds, merge.seeds); !problem.empty())
        return Problem::because("--seeds: " + problem);
    if (!f.mergeBaseline.empty())
        merge.baseline = DecimalNumber::parse(f.mergeBaseline, 0, CommandLine::largestCellNumber);
    const bool generated = !f.ranges.empty() || !f.design.empty() || !f.designSeed.empty();
    const bool analysed = !f.mergeSensitivity.empty();
    // The design is also what a design's difference chart names.
    if (!analysed && merge.plotDiffPath.empty() && (generated || !f.mergeDesignFile.empty()))
        return Problem::because("merge --design-file, --design and --range are read for --sensitivity and "
                                "--plot-diff alone; add --sensitivity S.csv");
    if (!analysed && !generated && f.mergeDesignFile.empty())
        return {};
    if (generated == !f.mergeDesignFile.empty())
        return Problem::because(std::string(analysed ? "merge --sensitivity needs" : "merge takes") +
                                " the design the slices ran: --design-file D.csv, or their --design and --range" +
                                (generated ? ", not both" : ""));
    // The chart of a design's merge is its analysis's, as one process draws
    // it; the runs' CSVs are read for the difference chart alone.
    if (analysed && !merge.csvDir.empty() && merge.plotDiffPath.empty())
        return Problem::because("merge --plot with --sensitivity draws the indices, as a design's experiment does, "
                                "and reads no --csv-dir");
    merge.sensitivityPath = f.mergeSensitivity;
    merge.designPath = f.mergeDesignFile;
    if (generated)
    {
        Design design;
        if (const OptionRefusal refusal = requested(f, design))
            return Problem::because("merge: " + refusal.problem().reason());
        merge.design = std::move(design);
    }
    return {};
}

// The parameter an assignment or a variation names.
std::string nameOf(const std::string& given)
{
    return given.substr(0, given.find('='));
}

// The values of `names` the file or command line gave: each --set and --vary of them.
std::vector<OptionRefusal::Value> givenValues(const Fields& f, const std::vector<std::string>& names)
{
    std::vector<OptionRefusal::Value> values;
    for (const auto& [option, list] : {std::pair{"--set", &f.assignments}, std::pair{"--vary", &f.variations}})
        for (const std::string& given : *list)
            if (std::find(names.begin(), names.end(), nameOf(given)) != names.end())
                values.push_back({option, nameOf(given)});
    return values;
}

// The design --range, --design and --design-seed ask for; the command
// `design` and an experiment both read them so.
OptionRefusal requested(const Fields& f, Design& design)
{
    DesignRequest request;
    for (const std::string& range : f.ranges)
        if (std::string problem = request.range(range); !problem.empty())
            return OptionRefusal::of("--range", std::move(problem), nameOf(range));
    if (!f.design.empty())
        if (std::string problem = request.method(f.design); !problem.empty())
            return OptionRefusal::of("--design", std::move(problem));
    if (!f.designSeed.empty())
        if (std::string problem = request.seed(f.designSeed); !problem.empty())
            return OptionRefusal::of("--design-seed", std::move(problem));
    std::string option;
    if (std::string problem = request.check(&option); !problem.empty())
        return OptionRefusal::of(option, std::move(problem));
    if (std::string problem = request.generate(design); !problem.empty())
    {
        std::string factor = problem.substr(0, problem.find(':'));
        return OptionRefusal::of("--range", std::move(problem), std::move(factor));
    }
    return {};
}

// An experiment's design, made here or read from a file, as the grid's cells.
OptionRefusal designed(const Fields& f, ParameterGrid& grid)
{
    const bool generated = !f.ranges.empty() || !f.design.empty() || !f.designSeed.empty();
    if (!generated && f.designFile.empty())
        return {};
    const char* const option = generated ? "--design" : "--design-file";
    if (!f.variations.empty())
        return {"", std::string(option) + " and --vary do not go together: a design's points are its cells",
                {{"--vary", nameOf(f.variations.front())}, {option, ""}}};
    if (generated && !f.designFile.empty())
        return {"", "--design-file is a design made elsewhere: it goes without --range, --design and --design-seed",
                {{"--design-file", ""}}};
    Design design;
    if (generated)
    {
        if (OptionRefusal refusal = requested(f, design))
            return refusal;
    }
    else if (const Problem problem = DesignFile::read(f.designFile, design))
        return OptionRefusal::of("--design-file", problem.reason());
    if (std::string problem = grid.design(design); !problem.empty())
        return OptionRefusal::of(generated ? "--range" : "--design-file", std::move(problem));
    return {};
}

// What a single run shares with an experiment: the parameters, ticks,
// every, quiet and the chart.
OptionRefusal shared(const Fields& f, ExperimentPlan& plan)
{
    plan.quiet = f.quiet;
    for (const std::string& assignment : f.assignments)
        if (std::string problem = plan.grid.set(assignment); !problem.empty())
            return OptionRefusal::of("--set", std::move(problem), nameOf(assignment));
    for (const std::string& variation : f.variations)
        if (std::string problem = plan.grid.vary(variation); !problem.empty())
            // Set and varied both: about its --set as well.
            return {"--vary", std::move(problem), givenValues(f, {nameOf(variation)})};
    if (OptionRefusal refusal = designed(f, plan.grid))
        return refusal;
    std::vector<std::string> names;
    if (std::string problem = plan.grid.check(&names); !problem.empty())
    {
        if (plan.grid.designed())
        {
            // About the factors' ranges, or the file, and the --set ones.
            std::vector<OptionRefusal::Value> about = givenValues(f, names);
            for (const std::string& range : f.ranges)
                if (std::find(names.begin(), names.end(), nameOf(range)) != names.end())
                    about.push_back({"--range", nameOf(range)});
            if (!f.designFile.empty())
                about.push_back({"--design-file", ""});
            return {f.designFile.empty() ? "--range" : "--design-file", std::move(problem), std::move(about)};
        }
        return {plan.grid.varied() ? "--vary" : "--set", std::move(problem), givenValues(f, names)};
    }
    if (!f.ticks.empty())
        plan.ticks = *CommandLine::count(f.ticks);
    if (!f.every.empty())
        plan.every = *CommandLine::count(f.every);
    if (!f.sweepBaseline.empty())
    {
        // A run or experiment of one cell has nothing to set against it.
        if (!plan.grid.varied())
            return {"", "--baseline CELL is a sweep's: it needs --vary", {{"--baseline", ""}}};
        plan.baseline = DecimalNumber::parse(f.sweepBaseline, 0, CommandLine::largestCellNumber);
        if (!plan.baseline || *plan.baseline >= plan.grid.cells())
            return {"--baseline",
                    "the sweep has no cell " + (plan.baseline ? std::to_string(*plan.baseline) : f.sweepBaseline) +
                        ", its cells are 0 to " + std::to_string(plan.grid.cells() - 1),
                    {{"--baseline", ""}}};
    }
    plan.plotPath = f.plot;
    // A sweep's chart has a panel a cell: too many is refused before any work.
    // A design's chart is its sensitivity analysis's, a panel an outcome (experimentOnly).
    if (!plan.plotPath.empty() && plan.grid.varied() && !plan.grid.designed() &&
        plan.grid.cells() > SweepPlot::mostCells)
        return {"", SweepPlot::refusal(plan.grid.cells()), {{"--plot", ""}}};
    plan.plotDiffPath = f.plotDiff;
    // Each cell against the baseline: a panel a cell, and at least one besides the baseline.
    if (!plan.plotDiffPath.empty())
        if (std::string refused = DiffPlot::refusal(plan.grid.varied() ? plan.grid.cells() : 1); !refused.empty())
            return {"", std::move(refused), {{"--plot-diff", ""}}};
    return {};
}

// The design an experiment's summary is analysed by, for --sensitivity or a
// design's --plot: the one its cells are the points of, made again or read again.
OptionRefusal analysed(const Fields& f, ExperimentCommand& experiment)
{
    const ExperimentPlan& plan = experiment.plan;
    const bool chart = plan.grid.designed() && !plan.plotPath.empty();
    if (f.sensitivity.empty() && !chart)
        return {};
    const std::string option = f.sensitivity.empty() ? "--plot" : "--sensitivity";
    if (!plan.grid.designed())
        return OptionRefusal::of(option, "needs a design's runs: --design and --range, or --design-file");
    if (plan.summaryPath.empty())
        return OptionRefusal::of(option, "a design's sensitivity is read from the summary: add --summary F.csv");
    if (!f.shard.empty())
        return OptionRefusal::of(option, "a slice runs part of the design's points: analyse them all where the "
                                         "slices are merged, with merge --sensitivity");
    Design design;
    if (!f.designFile.empty())
    {
        if (const Problem problem = DesignFile::read(f.designFile, design))
            return OptionRefusal::of("--design-file", problem.reason());
    }
    else if (OptionRefusal refusal = requested(f, design))
        return refusal;
    experiment.design = std::move(design);
    experiment.sensitivityPath = f.sensitivity;
    return {};
}

// What only an experiment has: the seeds, the slice, the jobs and its files.
OptionRefusal experimentOnly(const Fields& f, ExperimentCommand& experiment)
{
    ExperimentPlan& plan = experiment.plan;
    if (std::string problem = SeedList::parse(f.seeds, plan.seeds); !problem.empty())
        return OptionRefusal::of("--seeds", std::move(problem));
    if (!f.shard.empty())
        if (std::string problem = SeedShard::parse(f.shard, plan.shard); !problem.empty())
            return OptionRefusal::of("--shard", std::move(problem));
    plan.comparePath = f.compare;
    plan.effectsPath = f.effects;
    // A parameter's effect needs two of its values; one cell has none.
    if (!plan.effectsPath.empty() && plan.grid.cells() < 2)
        return {"", "--effects F.csv needs a parameter varied over two or more values (--vary)", {{"--effects", ""}}};
    // A design's values are not levels shared by many cells, so there is no
    // mean over the others to take; its factors' effects are its indices.
    if (!plan.effectsPath.empty() && plan.grid.designed())
        return {"", "--effects F.csv is for a grid of --vary values: a design's factors are measured by the "
                    "sensitivity command",
                {{"--effects", ""}}};
    plan.jobs = f.jobs.empty() ? HeadlessOptions::usableCpus() : *CommandLine::count(f.jobs);
    plan.summaryPath = f.summary;
    plan.csvDir = f.csvDir;
    plan.resume = f.resume;
    // What a stopped run finished is read back from its summary alone.
    if (plan.resume && plan.summaryPath.empty())
        return {"", "--resume goes on from the summary a stopped run kept: this experiment writes none",
                {{"--summary", ""}}};
    return analysed(f, experiment);
}
} // namespace

std::string HeadlessOptions::usage()
{
    return CommandLine().help();
}

std::string HeadlessOptions::version()
{
    return std::string(programs::headless) + " " + TESSARY_VERSION;
}

unsigned HeadlessOptions::usableCpus()
{
    // The CPUs this process may run on (what nproc says), not the cores
    // online: under taskset or a cluster's allocation they are fewer.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        if (const int count = CPU_COUNT(&allowed); count > 0)
            return static_cast<unsigned>(count);
    const long cores = sysconf(_SC_NPROCESSORS_ONLN);
    return cores > 0 ? static_cast<unsigned>(cores) : 1u;
}

OptionRefusal HeadlessOptions::experiment(const CommandLine::Fields& f, ExperimentCommand& command)
{
    ExperimentCommand described{ExperimentPlan(), f.allowMissingImages};
    if (OptionRefusal refusal = shared(f, described.plan))
        return refusal;
    if (OptionRefusal refusal = experimentOnly(f, described))
        return refusal;
    command = std::move(described);
    return {};
}

Problem HeadlessOptions::parse(const std::vector<std::string>& args, HeadlessCommand& command)
{
    if (given(args, "--help") || given(args, "-h"))
        command = HelpCommand{};
    // Answered before the rest is read, as --help is.
    else if (given(args, "--list-parameters"))
        command = ParameterListCommand{};
    else if (given(args, "--version"))
        command = VersionCommand{};
    else
        return parseCommand(args, command);
    return {};
}

Problem HeadlessOptions::parseCommand(const std::vector<std::string>& args, HeadlessCommand& command)
{
    CommandLine line;
    if (const Problem problem = line.read(args))
        return problem;
    const Fields& f = line.fields();
    if (line.runsFile())
    {
        // The file says everything: options beside it would go unheard.
        const bool resumed = given(args, "--resume");
        if (args.size() != (resumed ? 3u : 2u) || args.front() != "run")
            return Problem::because("run takes the experiment file alone");
        command = ExperimentFileCommand{f.experimentFile, resumed};
        return {};
    }
    if (line.compares())
    {
        CompareCommand compare{f.comparedSummary, std::nullopt, {}};
        if (!f.baseline.empty())
            compare.baseline = DecimalNumber::parse(f.baseline, 0, CommandLine::largestCellNumber);
        compare.effectsPath = f.compareEffects;
        command = compare;
        return {};
    }
    if (line.designs())
    {
        DesignCommand design;
        if (const OptionRefusal refusal = requested(f, design.design))
            return Problem::because("design: " + refusal.problem().reason());
        design.outPath = f.designOut;
        command = std::move(design);
        return {};
    }
    if (line.analysesSensitivity())
    {
        SensitivityCommand analysis;
        analysis.runsPath = f.sensitivityRuns;
        analysis.designPath = f.sensitivityDesign;
        analysis.outcomes = f.sensitivityOutcomes;
        for (std::size_t i = 0; i < analysis.outcomes.size(); ++i)
            if (std::count(analysis.outcomes.begin(), analysis.outcomes.begin() + i, analysis.outcomes[i]) > 0)
                return Problem::because("sensitivity: --outcome " + analysis.outcomes[i] + " is named twice");
        if (!f.sensitivityLevels.empty())
            analysis.levels = static_cast<unsigned>(*DecimalNumber::parse(f.sensitivityLevels, 2, 1000));
        if (!f.sensitivityBootstrap.empty())
            analysis.resamples = static_cast<std::size_t>(*DecimalNumber::parse(f.sensitivityBootstrap, 0, 100000));
        analysis.outPath = f.sensitivityOut;
        analysis.plotPath = f.sensitivityPlot;
        command = std::move(analysis);
        return {};
    }
    if (line.merges())
    {
        MergeCommand merged;
        if (const Problem problem = merge(f, merged))
            return problem;
        command = std::move(merged);
        return {};
    }
    ExperimentPlan plan;
    if (const OptionRefusal refusal = shared(f, plan))
        return refusal.problem();
    if (line.seedGiven())
    {
        SingleRunCommand single;
        single.plan = std::move(plan);
        single.parameters = single.plan.grid.parameters(0);
        single.csvPath = f.csv;
        single.allowMissingImages = f.allowMissingImages;
        single.seedText = f.seed;
        single.seed = *seedFromText(f.seed);
        command = std::move(single);
        return {};
    }
    if (!line.seedsGiven())
        return Problem::because("--seed or --seeds is required");
    if (line.csvGiven())
        return Problem::because("--csv takes one seed's rows; use --csv-dir with --seeds");
    ExperimentCommand described{std::move(plan), f.allowMissingImages};
    if (const OptionRefusal refusal = experimentOnly(f, described))
        return refusal.problem();
    command = std::move(described);
    return {};
}
} // namespace orvik

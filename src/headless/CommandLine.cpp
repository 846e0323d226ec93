#include "headless/CommandLine.hpp"

#include "common/DecimalNumber.hpp"
#include "common/SeedInput.hpp"
#include "headless/HeadlessOptions.hpp"

#include <algorithm>
#include <array>
#include <limits>

namespace orvik
{
namespace
{
// Digits only, 1 to 2^32 - 1: a tick count the simulator's counter can hold.
// (The library's own conversion would read 010 as octal and -5 as a huge number.)
std::optional<std::uint32_t> count32(const std::string& text)
{
    const std::optional<std::uint64_t> parsed =
        DecimalNumber::parse(text, 1, std::numeric_limits<std::uint32_t>::max());
    if (!parsed)
        return std::nullopt;
    return static_cast<std::uint32_t>(*parsed);
}

// No description: the help would print it glued to the value's name
// ("N:1..4294967295"); each option's text says the range in words.
std::string countProblem(const std::string& value)
{
    return count32(value) ? std::string() : "needs a whole number from 1 to 4294967295, got '" + value + "'";
}

const CLI::Validator countCheck([](std::string& value) { return countProblem(value); }, "");

// A cell number: digits only, from 0.
const CLI::Validator count0(
    [](std::string& value) {
        return DecimalNumber::parse(value, 0, CommandLine::largestCellNumber) ? std::string() : "needs a cell number from 0, got '" + value + "'";
    },
    "");

const CLI::Validator wholeNumber(
    [](std::string& value) {
        return seedFromText(value) ? std::string() : "needs a whole number, got '" + value + "'";
    },
    "");

// A value that looks like an option is one typed where the file name belongs;
// such a file can still be named "./-q".
std::string fileNameProblem(const std::string& value, bool standardOutput)
{
    if (value.empty() || (value == "-" && !standardOutput))
        return "needs a file name";
    if (value.size() > 1 && value[0] == '-')
        return "needs a value ('" + value + "' looks like an option; write ./" + value + " for a file of that name)";
    return {};
}

CLI::Validator fileName(bool standardOutput)
{
    return CLI::Validator(
        [standardOutput](std::string& value) { return fileNameProblem(value, standardOutput); }, "");
}

// A refusal as read() gives the library's: on one line.
OptionRefusal refusal(const std::string& option, std::string reason)
{
    reason.erase(std::remove(reason.begin(), reason.end(), '\n'), reason.end());
    return OptionRefusal::of(option, std::move(reason));
}

// The options that take a value. The library takes "-1" or "-" after an
// option for another option, so a value is joined to its option ("--seed=-1")
// unless it starts with "--": that is a forgotten value, not a file called "--quiet".
const std::array<const char*, 21> valueOptions = {"--seed",  "--seeds",   "--ticks",   "--every", "--csv",
                                                  "--plot",  "--summary", "--csv-dir", "--shard", "--jobs",
                                                  "--set",   "--vary",    "--compare", "--effects", "--plot-diff",
                                                  "--range", "--design", "--design-seed", "--design-file", "--out",
                                                  "--sensitivity"};

std::vector<std::string> joinValues(const std::vector<std::string>& args)
{
    std::vector<std::string> joined;
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        const bool takesValue = std::find_if(valueOptions.begin(), valueOptions.end(), [&](const char* name) {
                                    return args[i] == name;
                                }) != valueOptions.end();
        if (takesValue && i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0)
        {
            joined.push_back(args[i] + "=" + args[i + 1]);
            ++i;
        }
        else
            joined.push_back(args[i]);
    }
    return joined;
}

// The value option given an empty value (`--csv ''` or `--csv=`), or an empty
// string. Named before parsing: the library would take the next argument for
// the value and blame that instead.
std::string optionWithEmptyValue(const std::vector<std::string>& args)
{
    for (std::size_t i = 0; i < args.size(); ++i)
        for (const char* name : valueOptions)
            if ((args[i] == name && i + 1 < args.size() && args[i + 1].empty()) || args[i] == std::string(name) + "=")
                return name;
    return {};
}

// What follows a subcommand's name in its usage line.
std::string subcommandForm(const std::string& name)
{
    if (name == "merge")
        return "--seeds LIST [--compare C.csv] [--effects F.csv] [--plot G.svg --csv-dir D] "
               "[--plot-diff G.svg --csv-dir D] [--baseline CELL] [--sensitivity S.csv] "
               "[--design-file D.csv|--design METHOD:N --range NAME=LO:HI...] OUT.csv PART.csv...";
    if (name == "run")
        return "[--resume] EXPERIMENT.toml";
    if (name == "design")
        return "--design lhs:N|sobol:N|morris:R[:P] --range NAME=LO:HI... [--design-seed S] --out D.csv";
    if (name == "sensitivity")
        return "RUNS.csv --design-file D.csv [--outcome NAME]... [--levels P] [--bootstrap B] [--out S.csv] "
               "[--plot S.svg]";
    return "SUMMARY.csv [--baseline CELL] [--effects F.csv]";
}

// The usage lines the library would write as "[OPTIONS] [SUBCOMMAND]".
class UsageFormatter : public CLI::Formatter
{
public:
    // The description follows the usage lines (make_usage).
    std::string make_description(const CLI::App*) const override { return {}; }

    // The value's name alone. The library would add "Excludes: --seeds",
    // "Needs: --seeds" or "REQUIRED" beside it, which read as part of the
    // command line; the descriptions say those in words.
    std::string make_option_opts(const CLI::Option* option) const override
    {
        if (option->get_type_size() == 0 || option->get_type_name().empty())
            return {};
        return " " + option->get_type_name();
    }

    std::string make_usage(const CLI::App* app, std::string) const override
    {
        if (app->get_parent() != nullptr)
            return "Usage: tessary-headless " + app->get_name() + " " + subcommandForm(app->get_name()) + "\n\n" +
                   app->get_description() + "\n";
        // One line per form, the others after "or:": help2man makes the
        // manual page's synopsis of exactly these lines.
        return "Usage: tessary-headless --seed S [--ticks N] [--every K] [--csv FILE|-] [--plot FILE.svg] "
               "[--set NAME=VALUE]... [--quiet]\n"
               "   or: tessary-headless --seeds LIST [--shard I/N] [--jobs J] [--summary F.csv] [--csv-dir D] "
               "[--ticks N] [--every K] [--plot G.svg] [--compare C.csv] [--effects F.csv] [--set NAME=VALUE]... "
               "[--vary NAME=VALUES]... [--range NAME=LO:HI... --design METHOD:N [--design-seed S] | "
               "--design-file D.csv] [--sensitivity S.csv] [--plot-diff G.svg] [--baseline CELL] [--resume] "
               "[--quiet]\n"
               "   or: tessary-headless merge " + subcommandForm("merge") + "\n" +
               "   or: tessary-headless run " + subcommandForm("run") + "\n" +
               "   or: tessary-headless compare " + subcommandForm("compare") + "\n" +
               "   or: tessary-headless design " + subcommandForm("design") + "\n" +
               "   or: tessary-headless sensitivity " + subcommandForm("sensitivity") + "\n\n" +
               app->get_description() + "\n";
    }
};

} // namespace

std::optional<std::uint32_t> CommandLine::count(const std::string& text)
{
    return count32(text);
}

OptionRefusal CommandLine::checkExperimentValues(const Fields& f)
{
    // The library checks the options in the order the constructor adds them.
    const std::pair<const char*, const std::string*> counts[] = {{"--ticks", &f.ticks}, {"--every", &f.every}};
    for (const auto& [option, value] : counts)
        if (!value->empty())
            if (std::string problem = countProblem(*value); !problem.empty())
                return refusal(option, std::move(problem));
    if (!f.plot.empty())
        if (std::string problem = fileNameProblem(f.plot, false); !problem.empty())
            return refusal("--plot", std::move(problem));
    if (!f.plotDiff.empty())
        if (std::string problem = fileNameProblem(f.plotDiff, false); !problem.empty())
            return refusal("--plot-diff", std::move(problem));
    if (!f.jobs.empty())
        if (std::string problem = countProblem(f.jobs); !problem.empty())
            return refusal("--jobs", std::move(problem));
    const std::pair<const char*, const std::string*> files[] = {
        {"--summary", &f.summary}, {"--csv-dir", &f.csvDir}, {"--compare", &f.compare}, {"--effects", &f.effects},
        {"--sensitivity", &f.sensitivity}};
    for (const auto& [option, value] : files)
        if (!value->empty())
            if (std::string problem = fileNameProblem(*value, false); !problem.empty())
                return refusal(option, std::move(problem));
    if (std::string value = f.sweepBaseline; !value.empty())
        if (std::string problem = count0(value); !problem.empty())
            return refusal("--baseline", std::move(problem));
    return {};
}

CommandLine::CommandLine()
{
    app.formatter(std::make_shared<UsageFormatter>());
    app.get_formatter()->column_width(24);
    app.set_help_flag("-h,--help", "show this help");
    app.set_version_flag("--version", HeadlessOptions::version(), "show the program's version");
    // Answered before the rest is read, as --help is.
    app.add_flag("--list-parameters", "list the colony's parameters: name, default, range, unit, meaning");
    seed = app.add_option("--seed", f.seed,
                          "seed of one world: a whole number of any length, taken modulo 2^32 as the "
                          "interactive prompt takes it (-1 is 4294967295); not with --seeds")
               ->type_name("S")
               ->check(wholeNumber);
    seeds = app.add_option("--seeds", f.seeds,
                           "run an experiment over many seeds: a comma list of numbers and ranges, "
                           "0..99,200,300..310, each from 0 to 4294967295; not with --seed")
                ->type_name("LIST")
                ->excludes(seed);
    app.add_option("--ticks", f.ticks,
                   "ticks to run, 1 to 4294967295 (default 36000: ten minutes at 60 ticks per second)")
        ->type_name("N")
        ->check(countCheck);
    app.add_option("--every", f.every, "ticks between checkpoints, 1 to 4294967295 (default 600)")
        ->type_name("K")
        ->check(countCheck);
    csv = app.add_option("--csv", f.csv,
                         "one seed: write one CSV row per checkpoint to FILE; '-' sends the CSV, and nothing "
                         "else, to standard output")
              ->type_name("FILE")
              ->check(fileName(true));
    plot = app.add_option("--plot", f.plot,
                          "write a chart of live ants, store and pile food at the end; with --seeds the "
                          "median and the 10-90 % band over the seeds; with --vary, of live ants for each cell")
               ->type_name("FILE.svg")
               ->check(fileName(false));
    app.add_option("--shard", f.shard,
                   "with --seeds: run only the I-th of N interleaved slices of the seed list "
                   "(0 <= I < N), for `merge` to join")
        ->type_name("I/N")
        ->needs(seeds);
    app.add_option("--jobs", f.jobs,
                   "with --seeds: seeds run at a time, 1 to 4294967295, each in a process of its own "
                   "(default: the CPUs it may run on, as nproc counts them)")
        ->type_name("J")
        ->check(countCheck)
        ->needs(seeds);
    app.add_option("--summary", f.summary, "with --seeds: write one CSV row of outcomes per seed")
        ->type_name("F.csv")
        ->check(fileName(false))
        ->needs(seeds);
    app.add_option("--csv-dir", f.csvDir, "with --seeds: write each seed's CSV as D/seed-S.csv")
        ->type_name("D")
        ->check(fileName(false))
        ->needs(seeds);
    app.add_flag("--quiet", f.quiet, "no report on standard output");
    app.add_flag("--resume", f.resume,
                 "with --seeds and --summary F.csv: go on from F.csv.partial, which a stopped run of the same "
                 "experiment kept, making only the runs it did not finish; without it, run from the start")
        ->needs(seeds);
    app.add_option("--vary", f.variations,
                   "with --seeds: run every seed with each value of a parameter, NAME=V1,V2,... or "
                   "NAME=FIRST:STEP:LAST (repeatable: every combination is a cell, the first --vary changing "
                   "slowest)")
        ->type_name("NAME=VALUES")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->needs(seeds);
    app.add_option("--compare", f.compare,
                   "with --seeds: write each cell's outcomes (mean, 95 % interval) and their paired "
                   "differences from the baseline cell")
        ->type_name("C.csv")
        ->check(fileName(false))
        ->needs(seeds);
    app.add_option("--plot-diff", f.plotDiff,
                   "with --vary: write a chart of each cell's mean paired difference of live ants from the "
                   "baseline cell over time, with its 95 % interval, a panel per cell")
        ->type_name("G.svg")
        ->check(fileName(false))
        ->needs(seeds);
    app.add_option("--effects", f.effects,
                   "with --vary: write each varied parameter's main effects: for each of its values, the "
                   "outcomes averaged over the other parameters and their paired differences from its value "
                   "in the baseline cell")
        ->type_name("F.csv")
        ->check(fileName(false))
        ->needs(seeds);
    app.add_option("--baseline", f.sweepBaseline,
                   "with --vary: the cell the comparison and the chart set the others against (default: the "
                   "cell with every parameter at its default, else cell 0)")
        ->type_name("CELL")
        ->check(count0);
    CLI::Option* designOption =
        app.add_option("--design", f.design,
                       "with --seeds, instead of --vary: run the points of a sensitivity design over the --range "
                       "factors as the cells: lhs:N (a Latin hypercube of N points), sobol:N (Saltelli's N (k + 2) "
                       "points for Sobol indices) or morris:R[:P] (R Morris trajectories on P levels, default 4)")
            ->type_name("METHOD:N")
            ->needs(seeds);
    app.add_option("--range", f.ranges,
                   "with --design: a factor of the design and its range, NAME=LO:HI, LO below HI (repeatable; the "
                   "factors in the order given)")
        ->type_name("NAME=LO:HI")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->needs(designOption);
    app.add_option("--design-seed", f.designSeed,
                   "with --design: the seed of the design's own draws, 0 to 2^64 - 1 (default 0); the runs' seeds "
                   "are --seeds")
        ->type_name("S")
        ->needs(designOption);
    app.add_option("--design-file", f.designFile,
                   "with --seeds, instead of --vary or --design: run the points of a design file (as `design` "
                   "writes it) as the cells")
        ->type_name("D.csv")
        ->check(fileName(false))
        ->needs(seeds)
        ->excludes(designOption);
    app.add_option("--sensitivity", f.sensitivity,
                   "with a design and --summary: write each factor's sensitivity indices for each outcome of the "
                   "summary, as `sensitivity` does; --plot then draws them in place of a panel a cell")
        ->type_name("S.csv")
        ->check(fileName(false))
        ->needs(seeds);
    app.add_option("--set", f.assignments,
                   "set a parameter of the colony, NAME=VALUE, for example hunger.interval=120 (repeatable; "
                   "--list-parameters lists them)")
        ->type_name("NAME=VALUE")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    app.add_flag("--allow-missing-images", f.allowMissingImages,
                 "run even when an image cannot be loaded: it counts as 0 x 0 pixels, which changes "
                 "the ticks (an experiment's summary records the images' sizes)");

    merge = app.add_subcommand("merge", "join the summaries of an experiment's slices into the file one "
                                        "machine would have written");
    merge->add_option("--seeds", f.mergeSeeds, "the whole experiment's seed list")->type_name("LIST")->required();
    merge->add_option("--compare", f.mergeCompare, "also write the merged summary's comparison of its cells")
        ->type_name("C.csv")
        ->check(fileName(false));
    merge->add_option("--effects", f.mergeEffects, "also write the merged summary's main effects of its parameters")
        ->type_name("F.csv")
        ->check(fileName(false));
    merge->add_option("--baseline", f.mergeBaseline,
                      "the cell the comparison and the chart set the others against (default: the cell with "
                      "every parameter at its default, else cell 0)")
        ->type_name("CELL")
        ->check(count0);
    merge->add_option("--plot", f.mergePlot,
                      "also draw the chart one process would have drawn, from the runs' CSVs in --csv-dir")
        ->type_name("G.svg")
        ->check(fileName(false));
    merge->add_option("--plot-diff", f.mergePlotDiff,
                      "also draw the chart of the cells' differences from the baseline one process would have "
                      "drawn, from the runs' CSVs in --csv-dir")
        ->type_name("G.svg")
        ->check(fileName(false));
    merge->add_option("--csv-dir", f.mergeCsvDir,
                      "with --plot or --plot-diff: the folder the slices' --csv-dir wrote to, shared or copied together "
                      "(D/seed-S.csv, or D/cell-C/seed-S.csv in a sweep)")
        ->type_name("D")
        ->check(fileName(false));
    merge->add_option("--sensitivity", f.mergeSensitivity,
                      "with --design-file: also write the merged summary's sensitivity indices, as `sensitivity` "
                      "does")
        ->type_name("S.csv")
        ->check(fileName(false));
    merge->add_option("--design-file", f.mergeDesignFile, "with --sensitivity or a design's --plot-diff: the design file the slices ran")
        ->type_name("D.csv")
        ->check(fileName(false));
    merge->add_option("--design", f.design, "with --sensitivity or a design's --plot-diff: the slices' --design, when they made the design")
        ->type_name("METHOD:N");
    // One value each: the library would take the files after it for more.
    merge->add_option("--range", f.ranges, "with --sensitivity or a design's --plot-diff: the slices' --range, in their order (repeatable)")
        ->type_name("NAME=LO:HI")
        ->expected(1)
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    merge->add_option("--design-seed", f.designSeed, "with --sensitivity or a design's --plot-diff: the slices' --design-seed")
        ->type_name("S");
    merge->add_option("files", f.mergeFiles, "the merged summary, then the slices' summaries")
        ->type_name("OUT.csv PART.csv...")
        ->required();

    runFile = app.add_subcommand("run", "run the experiment a TOML file describes: seeds, ticks, every, jobs, "
                                        "set, vary and outputs, as the options above would");
    runFile->add_option("file", f.experimentFile, "the experiment file")->type_name("EXPERIMENT.toml")->required();
    runFile->add_flag("--resume", f.resume,
                      "go on from the summary's .partial a stopped run of the file kept, as --resume does");

    compare = app.add_subcommand("compare", "write to standard output each cell's outcomes in a summary "
                                            "(mean, standard deviation, 95 % interval) and their differences "
                                            "from the baseline cell, paired by seed");
    compare->add_option("summary", f.comparedSummary, "an experiment's summary")
        ->type_name("SUMMARY.csv")
        ->required();
    compare->add_option("--baseline", f.baseline,
                        "the cell the others are compared with (default: the cell with every parameter at its "
                        "default, else cell 0)")
        ->type_name("CELL")
        ->check(count0);
    compare->add_option("--effects", f.compareEffects,
                        "also write each varied parameter's main effects to F.csv (the comparison still goes to "
                        "standard output)")
        ->type_name("F.csv")
        ->check(fileName(false));

    designCommand = app.add_subcommand("design", "write a sensitivity design's points to a file without running "
                                                 "them, for --design-file");
    CLI::Option* method =
        designCommand->add_option("--design", f.design, "lhs:N, sobol:N or morris:R[:P], as for an experiment")
            ->type_name("METHOD:N")
            ->required();
    designCommand->add_option("--range", f.ranges, "a factor and its range, NAME=LO:HI (repeatable)")
        ->type_name("NAME=LO:HI")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->required()
        ->needs(method);
    designCommand->add_option("--design-seed", f.designSeed, "the seed of the design's draws (default 0)")
        ->type_name("S");
    designCommand->add_option("--out", f.designOut, "the design file to write")
        ->type_name("D.csv")
        ->check(fileName(false))
        ->required();

    sensitivity = app.add_subcommand("sensitivity", "write each factor's sensitivity indices for each outcome of "
                                                    "the runs of a design: Sobol S1 and ST, Morris mu, mu* and "
                                                    "sigma, or a Latin hypercube's partial rank correlations, each "
                                                    "with a 95 % bootstrap interval");
    sensitivity->add_option("runs", f.sensitivityRuns,
                            "the runs: an experiment's summary or any CSV with cell and status columns")
        ->type_name("RUNS.csv")
        ->required();
    sensitivity->add_option("--design-file", f.sensitivityDesign, "the design the runs' cells are the points of")
        ->type_name("D.csv")
        ->check(fileName(false))
        ->required();
    sensitivity->add_option("--outcome", f.sensitivityOutcomes,
                            "an outcome to analyse, a column or a comparison's outcome (repeatable; default: "
                            "a summary's comparison outcomes, else every numeric column)")
        ->type_name("NAME")
        ->expected(1)
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    sensitivity->add_option("--levels", f.sensitivityLevels,
                            "a Morris design's grid levels P, 2 to 1000 (default 4)")
        ->type_name("P")
        ->check(CLI::Validator(
            [](std::string& value) {
                return DecimalNumber::parse(value, 2, 1000) ? std::string()
                                                            : "needs a whole number from 2 to 1000, got '" + value + "'";
            },
            ""));
    sensitivity->add_option("--bootstrap", f.sensitivityBootstrap,
                            "resamples of each interval, 0 to 100000 (default 1000; 0: no intervals)")
        ->type_name("B")
        ->check(CLI::Validator(
            [](std::string& value) {
                return DecimalNumber::parse(value, 0, 100000)
                           ? std::string()
                           : "needs a whole number from 0 to 100000, got '" + value + "'";
            },
            ""));
    sensitivity->add_option("--out", f.sensitivityOut, "write the indices to S.csv (default: standard output)")
        ->type_name("S.csv")
        ->check(fileName(false));
    sensitivity->add_option("--plot", f.sensitivityPlot, "also draw the indices of each outcome")
        ->type_name("S.svg")
        ->check(fileName(false));

    app.footer("Images are read from res/ under the working directory or, when there is none,\n"
               "from the installed data folder, ../share/tessary/res beside the program's folder.\n"
               "The ticks depend on the images' pixel sizes: an image that cannot be loaded\n"
               "stops the run before it starts (status 1).\n"
               "The files replace earlier ones only when the run is complete; Ctrl-C, SIGTERM\n"
               "or SIGHUP keeps the rows so far in FILE.partial and their chart in\n"
               "FILE.svg.partial (status 130, 143 or 129). An experiment whose worker crashed or was killed says so in\n"
               "that seed's status column and ends with status 1.");
}

Problem CommandLine::read(const std::vector<std::string>& args)
{
    if (const std::string name = optionWithEmptyValue(args); !name.empty())
        return Problem::because(name + ": the value is empty");
    std::vector<std::string> reversed = joinValues(args);
    std::reverse(reversed.begin(), reversed.end());
    try
    {
        app.parse(reversed);
    }
    catch (const CLI::ParseError& error)
    {
        std::string reason = error.what();
        reason.erase(std::remove(reason.begin(), reason.end(), '\n'), reason.end());
        return Problem::because(reason);
    }
    return {};
}
} // namespace orvik

#include "headless/ExperimentFile.hpp"
#include "headless/ExperimentFileCommand.hpp"
#include "headless/HeadlessOptions.hpp"
#include "support/ScratchDirectory.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

using namespace orvik;

namespace
{
namespace fs = std::filesystem;

using Args = std::vector<std::string>;

// The fields as the options that would say the same, in the command line's
// order: --seeds, --ticks, --every, --jobs, --shard, --quiet,
// --allow-missing-images, each --set and --vary in the file's order, then the
// outputs. Empty when nothing was read.
Args optionsOf(const OptionFields& f)
{
    Args args;
    const std::pair<const char*, const std::string*> leading[] = {
        {"--seeds", &f.seeds}, {"--ticks", &f.ticks}, {"--every", &f.every}, {"--jobs", &f.jobs}, {"--shard", &f.shard}};
    for (const auto& [option, value] : leading)
        if (!value->empty())
            args.insert(args.end(), {option, *value});
    if (f.quiet)
        args.push_back("--quiet");
    if (f.allowMissingImages)
        args.push_back("--allow-missing-images");
    for (const std::string& assignment : f.assignments)
        args.insert(args.end(), {"--set", assignment});
    for (const std::string& variation : f.variations)
        args.insert(args.end(), {"--vary", variation});
    const std::pair<const char*, const std::string*> outputs[] = {
        {"--summary", &f.summary}, {"--csv-dir", &f.csvDir},   {"--plot", &f.plot},
        {"--compare", &f.compare}, {"--baseline", &f.sweepBaseline}};
    for (const auto& [option, value] : outputs)
        if (!value->empty())
            args.insert(args.end(), {option, *value});
    return args;
}

// Stands in for the program's parameter table: a few names, and 0 (or a
// range from 0) refused, so that a refusal can be traced to its line.
struct FakeParameters
{
    std::vector<std::pair<std::string, std::string>> calls;

    ExperimentFile::Checker checker()
    {
        return [this](const std::string& name, const std::string& value) -> std::string {
            calls.emplace_back(name, value);
            for (const char* known : {"hunger.interval", "pheromone.decay_interval", "pheromone.evaporation",
                                      "ant.speed", "zeta", "alpha.beta", "middle.x"})
                if (name == known)
                    return value == "0" || value.rfind("0:", 0) == 0 ? "needs 1 or more, got " + value
                                                                      : std::string();
            return "unknown parameter";
        };
    }
};

class ExperimentFiles : public testing::Test
{
protected:
    void SetUp() override { dir = fixtures::freshScratchDirectory("tessary-experiment-file-"); }
    void TearDown() override { fs::remove_all(dir); }

    std::string write(const std::string& content, const std::string& name = "experiment.toml")
    {
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    // The file's fields as options, failing the test with the reader's reason if it refused it.
    Args argsOf(const std::string& content)
    {
        OptionFields fields;
        const std::string problem = ExperimentFile::read(write(content), parameters.checker(), fields);
        EXPECT_EQ(problem, "") << content;
        return optionsOf(fields);
    }

    fs::path dir;
    FakeParameters parameters;
};

TEST_F(ExperimentFiles, FullFileGivesItsOptionsInTheCommandLinesOrder)
{
    // Keys written in another order than the options come out in.
    const Args args = argsOf(R"(# An evening's experiment.
allow_missing_images = true
quiet = true
shard = "1/4"
jobs = 2
every = 600
ticks = 36000
seeds = "0..99,200"

[outputs]
baseline = 2
compare = "cmp.csv"
plot = "runs.svg"
csv_dir = "runs"
summary = "runs.csv"

[vary]
"pheromone.decay_interval" = [50, 100, 200]
ant.speed = "1:0.5:3"

[set]
hunger.interval = 120
pheromone.evaporation = 0.025
)");
    const Args expected = {"--seeds", "0..99,200",
                           "--ticks", "36000",
                           "--every", "600",
                           "--jobs", "2",
                           "--shard", "1/4",
                           "--quiet",
                           "--allow-missing-images",
                           "--set", "hunger.interval=120",
                           "--set", "pheromone.evaporation=0.025",
                           "--vary", "pheromone.decay_interval=50,100,200",
                           "--vary", "ant.speed=1:0.5:3",
                           "--summary", "runs.csv",
                           "--csv-dir", "runs",
                           "--plot", "runs.svg",
                           "--compare", "cmp.csv",
                           "--baseline", "2"};
    EXPECT_EQ(args, expected);
    // Every number is checked once, a range whole (the caller reads its parts).
    const std::vector<std::pair<std::string, std::string>> checked = {
        {"hunger.interval", "120"},
        {"pheromone.evaporation", "0.025"},
        {"pheromone.decay_interval", "50"},
        {"pheromone.decay_interval", "100"},
        {"pheromone.decay_interval", "200"},
        {"ant.speed", "1:0.5:3"}};
    EXPECT_EQ(parameters.calls, checked);
}

TEST_F(ExperimentFiles, OnlySeedsAreNeededAndFalseFlagsAreLeftOut)
{
    struct Case
    {
        const char* content;
        Args expected;
    };
    const Case cases[] = {
        {"seeds = 7\n", {"--seeds", "7"}},
        {"seeds = \"3..5\"\nquiet = false\nallow_missing_images = false\n[set]\n[vary]\n[outputs]\n",
         {"--seeds", "3..5"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(argsOf(c.content), c.expected) << c.content;
}

TEST_F(ExperimentFiles, DottedNamesMeanTheSameHoweverTheyAreWritten)
{
    const char* const ways[] = {
        "seeds = 1\n[set.hunger]\ninterval = 120\n[vary.pheromone]\ndecay_interval = [50, 100]\n",
        "seeds = 1\n[set]\n\"hunger.interval\" = 120\n[vary]\n\"pheromone.decay_interval\" = [50, 100]\n",
        "seeds = 1\n[set]\nhunger.interval = 120\n[vary]\npheromone.decay_interval = [50, 100]\n",
        "seeds = 1\nset = { hunger = { interval = 120 } }\nvary.pheromone.decay_interval = [50, 100]\n",
    };
    const Args expected = {"--seeds", "1", "--set", "hunger.interval=120", "--vary", "pheromone.decay_interval=50,100"};
    for (const char* way : ways)
        EXPECT_EQ(argsOf(way), expected) << way;
}

// The library keeps a table's keys sorted by name; the first --vary varies
// slowest, so the file's order must survive, across nested tables too.
TEST_F(ExperimentFiles, SetAndVaryKeepTheFilesOrder)
{
    const Args args = argsOf(R"(seeds = 1
[set]
zeta = 3
middle.x = 2
[set.alpha]
beta = 1
[vary]
zeta = [1, 2]
alpha.beta = "1:1:3"
[vary.middle]
x = [3]
)");
    const Args expected = {"--seeds", "1",
                           "--set", "zeta=3",
                           "--set", "middle.x=2",
                           "--set", "alpha.beta=1",
                           "--vary", "zeta=1,2",
                           "--vary", "alpha.beta=1:1:3",
                           "--vary", "middle.x=3"};
    EXPECT_EQ(args, expected);
}

TEST(ExperimentFileNumbers, FloatsAreTheShortestTextThatReadsBackExactly)
{
    const std::pair<double, const char*> cases[] = {
        {0.1, "0.1"},
        {120.0, "120"},
        {-0.0, "-0"},
        {1e-7, "1e-07"},
        {1e22, "1e+22"},
        {0.025, "0.025"},
        {1.0 / 3.0, "0.3333333333333333"},
        {DBL_MAX, "1.7976931348623157e+308"},
        {4.9e-324, "5e-324"}, // the smallest denormal
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(ExperimentFile::numberText(value), text);

    // Values spread over the whole range of exponents and mantissas.
    std::uint64_t state = 0x9e3779b97f4a7c15u;
    for (int i = 0; i < 20000; ++i)
    {
        state = state * 6364136223846793005u + 1442695040888963407u;
        double value = 0;
        std::memcpy(&value, &state, sizeof value);
        if (!std::isfinite(value))
            continue;
        const std::string text = ExperimentFile::numberText(value);
        ASSERT_EQ(std::strtod(text.c_str(), nullptr), value) << text;
    }
}

TEST_F(ExperimentFiles, FloatsInTheFileBecomeTheirShortestText)
{
    const Args args = argsOf("seeds = 1\n[vary]\nant.speed = [1.0, 0.1, 1e3, 2.50, 3.000000000000001, -0.0, 7]\n");
    ASSERT_EQ(args.size(), 4u);
    EXPECT_EQ(args[3], "ant.speed=1,0.1,1000,2.5,3.000000000000001,-0,7");
}

TEST_F(ExperimentFiles, BadFilesAreRefusedWithTheLineAndKey)
{
    struct Case
    {
        const char* content;
        const char* reason; // after "FILE"
    };
    const Case cases[] = {
        // keys that do not exist, at each level
        {"seed = 1\n",
         ":1: seed: unknown key (known: seeds, ticks, every, jobs, shard, quiet, allow_missing_images, set, vary, "
         "outputs, range, design, design_file)"},
        {"seeds = 1\n[outputs]\nsummary = \"a.csv\"\nsummry = \"b.csv\"\n",
         ":4: outputs.summry: unknown key (known: summary, csv_dir, plot, compare, effects, baseline, plot_diff, "
         "sensitivity)"},
        {"seeds = 1\n[outputs.plot]\nfile = \"a.svg\"\n", ":2: outputs.plot: needs a string, got a table"},
        {"ticks = 100\n", ": seeds: missing (a seed list such as \"0..99,200\" or a whole number)"},
        // values of the wrong type
        {"seeds = true\n", ":1: seeds: needs a seed list such as \"0..99,200\" or a whole number, got a boolean"},
        {"seeds = \"\"\n", ":1: seeds: needs a non-empty string"},
        {"seeds = 1\nticks = \"100\"\n", ":2: ticks: needs a whole number, got a string"},
        {"seeds = 1\nevery = 1.5\n", ":2: every: needs a whole number, got a float"},
        {"seeds = 1\njobs = [2]\n", ":2: jobs: needs a whole number, got an array"},
        {"seeds = 1\n[outputs]\nbaseline = \"1\"\n", ":3: outputs.baseline: needs a whole number, got a string"},
        {"seeds = 1\nshard = 1\n", ":2: shard: needs a string, got an integer"},
        {"seeds = 1\nquiet = 1\n", ":2: quiet: needs true or false, got an integer"},
        {"seeds = 1\nallow_missing_images = \"yes\"\n", ":2: allow_missing_images: needs true or false, got a string"},
        {"seeds = 1\nset = 5\n", ":2: set: needs a table, got an integer"},
        {"seeds = 1\n[[vary]]\n", ":2: vary: needs a table, got an array"},
        {"seeds = 1\n[outputs]\nsummary = 3\n", ":3: outputs.summary: needs a string, got an integer"},
        {"seeds = 1\n[outputs]\nplot = \"a\\u0000b.svg\"\n", ":3: outputs.plot: holds a NUL character"},
        {"seeds = 1\n[set]\nhunger.interval = \"120\"\n", ":3: set.hunger.interval: needs a number, got a string"},
        {"seeds = 1\n[set]\nant.speed = true\n", ":3: set.ant.speed: needs a number, got a boolean"},
        {"seeds = 1\n[set]\nant.speed = inf\n", ":3: set.ant.speed: needs a finite number, got inf"},
        {"seeds = 1\n[set]\nant.speed = nan\n", ":3: set.ant.speed: needs a finite number, got nan"},
        {"seeds = 1\n[[set.ant]]\nspeed = 1\n", ":2: set.ant: needs a number, got an array"},
        {"seeds = 1\n[vary]\nant.speed = [\"1\", \"2\"]\n", ":3: vary.ant.speed: needs a number, got a string"},
        {"seeds = 1\n[vary]\nant.speed = [1,\n  2,\n  [3]]\n", ":5: vary.ant.speed: needs a number, got an array"},
        {"seeds = 1\n[vary]\nant.speed = []\n", ":3: vary.ant.speed: needs at least one value"},
        {"seeds = 1\n[vary]\nant.speed = 2\n",
         ":3: vary.ant.speed: needs an array of numbers or \"FIRST:STEP:LAST\", got an integer"},
        {"seeds = 1\n[vary]\nant.speed = \"1,2\"\n",
         ":3: vary.ant.speed: needs \"FIRST:STEP:LAST\" or an array of numbers, got \"1,2\""},
        {"seeds = 1\n[vary]\nant.speed = \"1::3\"\n",
         ":3: vary.ant.speed: needs \"FIRST:STEP:LAST\" or an array of numbers, got \"1::3\""},
        // the caller's word on a parameter, at the value it is about
        {"seeds = 1\n[set]\nhunger.intervl = 120\n", ":3: set.hunger.intervl: unknown parameter"},
        {"seeds = 1\n[vary]\nhunger.interval = [120,\n  0]\n", ":4: vary.hunger.interval: needs 1 or more, got 0"},
        {"seeds = 1\n[vary]\nhunger.interval = \"0:10:100\"\n",
         ":3: vary.hunger.interval: needs 1 or more, got 0:10:100"},
        // one name written two ways
        {"seeds = 1\n[set]\n\"hunger.interval\" = 1\n[set.hunger]\ninterval = 2\n",
         ":5: set.hunger.interval: given twice (first at line 3)"},
        // the first problem in the file, though its table is read later
        {"seeds = 1\n[vary]\nant.speed = []\n[outputs]\nsumary = \"a\"\n[set]\nzeta = \"x\"\n",
         ":3: vary.ant.speed: needs at least one value"},
        {"seeds = 1\nticks = \"x\"\n[output]\nsummary = \"a\"\n", ":2: ticks: needs a whole number, got a string"},
        // a reason stays on one line whatever a key holds
        {"seeds = 1\n\"a\\nb\" = 1\n",
         ":2: a\\x0ab: unknown key (known: seeds, ticks, every, jobs, shard, quiet, allow_missing_images, set, vary, "
         "outputs, range, design, design_file)"},
    };
    for (const Case& c : cases)
    {
        const std::string path = write(c.content);
        OptionFields fields;
        fields.seeds = "untouched";
        EXPECT_EQ(ExperimentFile::read(path, parameters.checker(), fields), path + c.reason) << c.content;
        EXPECT_EQ(optionsOf(fields), (Args{"--seeds", "untouched"})) << c.content;
    }
}

// The wording is the library's; the line and the single line are ours.
TEST_F(ExperimentFiles, SyntaxErrorsNameTheirLine)
{
    const std::pair<const char*, int> cases[] = {
        {"seeds = \n", 1},
        {"seeds = 1\nticks = 5\nticks = 6\n", 3},
        {"seeds = 1\n\n[set\nzeta = 1\n", 3},
        {"seeds = 1\n[set]\nzeta = 1\n[set]\n", 4},
        {"seeds = 1\nshard = \"\xff\"\n", 2},
        {"seeds = \"0..9\n\"\n", 1},
    };
    for (const auto& [content, line] : cases)
    {
        const std::string path = write(content);
        OptionFields fields;
        const std::string problem = ExperimentFile::read(path, parameters.checker(), fields);
        const std::string start = path + ":" + std::to_string(line) + ": ";
        EXPECT_EQ(problem.rfind(start, 0), 0u) << content << "\n" << problem;
        EXPECT_GT(problem.size(), start.size()) << content;
        EXPECT_EQ(problem.find('\n'), std::string::npos) << problem;
        EXPECT_TRUE(optionsOf(fields).empty());
    }
}

// A FIFO would keep the reader waiting for a writer and a device may never
// end: both are refused before anything opens them (a hang fails the test by
// its time limit).
TEST_F(ExperimentFiles, OnlyARegularFileOfAtMostOneMebibyteIsRead)
{
    const std::string fifo = (dir / "fifo.toml").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = (dir / "folder.toml").string();
    fs::create_directory(folder);
    const std::string missing = (dir / "missing.toml").string();

    // Exactly the bound is read; one byte more is not.
    std::string largest = "seeds = 1\n#";
    largest.resize(ExperimentFile::maxBytes, 'x');
    const std::string atBound = write(largest, "largest.toml");
    const std::string overBound = write(largest + "x", "too-large.toml");

    const std::pair<std::string, std::string> cases[] = {
        {fifo, "cannot read " + fifo + ": not a regular file"},
        {"/dev/zero", "cannot read /dev/zero: not a regular file"},
        {folder, "cannot read " + folder + ": is a directory"},
        {missing, "cannot read " + missing + ": No such file or directory"},
        {overBound, "cannot read " + overBound + ": larger than 1 MiB"},
    };
    for (const auto& [path, reason] : cases)
    {
        OptionFields fields;
        EXPECT_EQ(ExperimentFile::read(path, parameters.checker(), fields), reason);
        EXPECT_TRUE(optionsOf(fields).empty());
    }
    OptionFields fields;
    EXPECT_EQ(ExperimentFile::read(atBound, parameters.checker(), fields), "");
    EXPECT_EQ(optionsOf(fields), (Args{"--seeds", "1"}));
}

// The file's experiment as the program runs it: the plan its options give.
TEST_F(ExperimentFiles, TheFileGivesTheExperimentItsOptionsWould)
{
    const std::string path = write(R"(seeds = "0..9,20"
ticks = 1200
every = 300
jobs = 3
shard = "1/2"
quiet = true
allow_missing_images = true
[set]
ant.speed = 3.25
[vary]
hunger.interval = [100, 200]
[outputs]
summary = "runs.csv"
csv_dir = "runs"
plot = "runs.svg"
compare = "cmp.csv"
baseline = 1
)");
    ExperimentCommand experiment;
    ASSERT_FALSE(ExperimentFileCommand{path}.read(experiment));
    const ExperimentPlan& plan = experiment.plan;
    EXPECT_EQ(plan.ticks, 1200u);
    EXPECT_EQ(plan.every, 300u);
    EXPECT_EQ(plan.jobs, 3u);
    EXPECT_TRUE(plan.quiet);
    EXPECT_TRUE(experiment.allowMissingImages);
    EXPECT_EQ(plan.seeds.size(), 11u);
    EXPECT_EQ(plan.seeds[10], 20u);
    EXPECT_EQ(plan.shard.index, 1u);
    EXPECT_EQ(plan.shard.count, 2u);
    EXPECT_EQ(plan.grid.columns(), (std::vector<std::string>{"hunger.interval", "ant.speed"}));
    EXPECT_EQ(plan.grid.values(1), (std::vector<std::string>{"200", "3.25"}));
    EXPECT_EQ(plan.summaryPath, "runs.csv");
    EXPECT_EQ(plan.csvDir, "runs");
    EXPECT_EQ(plan.plotPath, "runs.svg");
    EXPECT_EQ(plan.comparePath, "cmp.csv");
    EXPECT_EQ(plan.baseline, 1u);

    // Left out: the command line's defaults.
    ExperimentCommand plain;
    ASSERT_FALSE(ExperimentFileCommand{write("seeds = 4\n", "plain.toml")}.read(plain));
    EXPECT_EQ(plain.plan.ticks, ExperimentPlan::defaultTicks);
    EXPECT_EQ(plain.plan.every, ExperimentPlan::defaultEvery);
    EXPECT_EQ(plain.plan.jobs, HeadlessOptions::usableCpus());
    EXPECT_FALSE(plain.plan.quiet);
    EXPECT_FALSE(plain.plan.grid.recorded());
    EXPECT_EQ(plain.plan.summaryPath, "");
    EXPECT_EQ(plain.plan.baseline, std::nullopt);
}

// Values the file's reader takes that the options' checks refuse: the
// reason as the command line words it, in its order, at the file's line and
// key; a check across keys at the second of them. Nothing is taken.
TEST_F(ExperimentFiles, ValuesAreRefusedAsTheOptionsRefuseThemAtTheirLineAndKey)
{
    const std::pair<const char*, const char*> cases[] = {
        // counts
        {"seeds = 1\nticks = 0\n", ":2: ticks: needs a whole number from 1 to 4294967295, got '0'"},
        {"seeds = 1\nticks = 99999999999\n",
         ":2: ticks: needs a whole number from 1 to 4294967295, got '99999999999'"},
        {"seeds = 1\nticks = 5\n\nevery = 0\n", ":4: every: needs a whole number from 1 to 4294967295, got '0'"},
        {"seeds = 1\njobs = -3\n", ":2: jobs: needs a whole number from 1 to 4294967295, got '-3'"},
        {"seeds = 1\njobs = -2\n[outputs]\nsummary = \"-\"\n",
         ":2: jobs: needs a whole number from 1 to 4294967295, got '-2'"},
        // seeds and the slice
        {"ticks = 5\nseeds = -1\n",
         ":2: seeds: '-1' is not a seed or a range FIRST..LAST of seeds from 0 to 4294967295"},
        {"seeds = \"5..3\"\nshard = \"2/2\"\n", ":1: seeds: the range 5..3 runs backwards"},
        {"seeds = 1\nshard = \"2/2\"\n", ":2: shard: '2/2': slices are numbered from 0 to 1"},
        {"seeds = 1\nshard = \"x\"\n", ":2: shard: 'x' is not a slice I/N (whole numbers, I from 0 to N-1)"},
        // outputs
        {"seeds = 1\n[outputs]\nsummary = \"-\"\n", ":3: outputs.summary: needs a file name"},
        {"seeds = 1\n[outputs]\ncsv_dir = \"-\"\n", ":3: outputs.csv_dir: needs a file name"},
        {"seeds = 1\n[outputs]\ncompare = \"-q\"\n",
         ":3: outputs.compare: needs a value ('-q' looks like an option; write ./-q for a file of that name)"},
        {"seeds = 1\n[outputs]\ncompare = \"-\"\nplot = \"--quiet\"\n",
         ":4: outputs.plot: needs a value ('--quiet' looks like an option; write ./--quiet for a file of that name)"},
        {"seeds = 1\n[outputs]\nplot = \"a.svg\"\n[vary]\nhunger.interval = \"1:1:30\"\n",
         ":3: outputs.plot: --plot draws a sweep of at most 24 cells, a panel each, and this one has 30: --compare "
         "C.csv sets every cell against the baseline"},
        // parameters, alone and together
        {"seeds = 1\n[vary]\nhunger.interval = [1, 1.0]\n", ":3: vary.hunger.interval: hunger.interval: 1 is listed twice"},
        {"seeds = 1\n[set]\nhunger.interval = 5\n[vary]\nhunger.interval = [1, 2]\n",
         ":5: vary.hunger.interval: hunger.interval is both set and varied"},
        {"seeds = 1\n[vary]\nhunger.interval = [1, 2]\n[set]\nhunger.interval = 5\n",
         ":5: set.hunger.interval: hunger.interval is both set and varied"},
        {"seeds = 1\n[set]\nworld.rocks.min = 40\nworld.rocks.max = 20\n",
         ":4: set.world.rocks.max: world.rocks.min (40) is more than world.rocks.max (20)"},
        {"seeds = 1\n[set]\nworld.rocks.max = 20\nworld.rocks.min = 40\n",
         ":4: set.world.rocks.min: world.rocks.min (40) is more than world.rocks.max (20)"},
        {"seeds = 1\n[set]\nworld.rocks.min = 200\n",
         ":3: set.world.rocks.min: world.rocks.min (200) is more than world.rocks.max (50)"},
        {"seeds = 1\n[vary]\nworld.rocks.min = [10, 40]\n[set]\nworld.rocks.max = 20\n",
         ":5: set.world.rocks.max: in cell 1, world.rocks.min (40) is more than world.rocks.max (20)"},
        {"seeds = 1\n[vary]\nhunger.interval = \"1:1:1000\"\nant.speed = \"1:0.1:20\"\n",
         ":4: vary.ant.speed: the varied parameters make more than 100000 cells"},
        {"seeds = 1\n[vary]\nhunger.interval = [1, 2]\n[outputs]\nbaseline = -1\n",
         ":5: outputs.baseline: needs a cell number from 0, got '-1'"},
        {"seeds = 1\n[vary]\nhunger.interval = [1, 2]\n[outputs]\nbaseline = 2\n",
         ":5: outputs.baseline: the sweep has no cell 2, its cells are 0 to 1"},
        {"seeds = 1\n[outputs]\nbaseline = 0\n", ":3: outputs.baseline: --baseline CELL is a sweep's: it needs --vary"},
    };
    for (const auto& [content, reason] : cases)
    {
        const std::string path = write(content);
        ExperimentCommand experiment;
        experiment.plan.summaryPath = "untouched";
        EXPECT_EQ(ExperimentFileCommand{path}.read(experiment).reason(), "run: " + path + reason) << content;
        EXPECT_EQ(experiment.plan.summaryPath, "untouched") << content;
    }
}
} // namespace

// An output that names the experiment file itself would replace it with the
// summary: refused, naming the key, with the file as it was.
TEST_F(ExperimentFiles, NoOutputMayReplaceTheExperimentFile)
{
    for (const char* key : {"summary", "compare", "plot"})
    {
        const std::string text = std::string("seeds = \"0..1\"\nticks = 10\n[outputs]\n") + key + " = \"" +
                                 (dir / "self.toml").string() + "\"\n";
        const std::string path = write(text, "self.toml");
        ExperimentCommand command;
        const Problem problem = ExperimentFileCommand{path}.read(command);
        ASSERT_TRUE(problem) << key;
        EXPECT_EQ(problem.reason(), "run: " + path + ":4: outputs." + key + ": '" + path +
                                        "' is the experiment file itself")
            << key;
        std::ifstream in(path);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), text) << key;
    }
}

/*
 * Runs the headless program's commands and checks the exit status, both output streams and the
 * files left behind. Most tests call the runner inside this process with a list of arguments;
 * those that need a working directory, a signal, a closed pipe or a memory limit start the built
 * program instead. Statuses follow one scheme throughout: 2 for a command refused before any work,
 * 1 for one that failed or found rows that are not ok, and 128 plus the signal's number for an
 * interrupted run. A refusal is held to one line on standard error and to leaving earlier files as
 * they were. A few tests go below the command line, to axis steps, tick timing and the clock.
 */
#include "agents/Ant.hpp"
#include "experiment/SeedSummary.hpp"
#include "graph/Edge.hpp"
#include "headless/HeadlessCommand.hpp"
#include "headless/HeadlessOptions.hpp"
#include "headless/HeadlessRunner.hpp"
#include "report/ChartFrame.hpp"
#include "report/SvgPlot.hpp"
#include "stores/AntFoodPile.hpp"
#include "stores/AntHome.hpp"
#include "support/ColonyChecks.hpp"
#include "support/ProgramRuns.hpp"
#include "support/ScratchDirectory.hpp"
#include "support/WorldFixture.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

using namespace orvik;
using namespace orvik::runs;

namespace
{
namespace fs = std::filesystem;

// A scratch directory per test, removed afterwards.
class HeadlessRunnerFiles : public testing::Test
{
protected:
    void SetUp() override
    {
        dir = fixtures::freshScratchDirectory("tessary-headless-");
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
};

// Written out here and not taken from the program, so a column that is renamed or moved fails a
// test. Rows are read by these positions further down: 1 is ants, 2 live, 3 store, 4 piles, 5
// pile_food, 6 carrying and 7 meals.
const char* const csvHeader = "ticks,ants,live,store,piles,pile_food,carrying,meals,scented_edges";

// A summary row as an experiment writes it, with its images' fingerprint.
std::string asWritten(SeedSummary row)
{
    // The row came by value, so the fixed fingerprint goes into the text without changing the
    // caller's summary.
    row.images = "5eed0000";
    return row.csvRow();
}
} // namespace

// Goes from the general to the exact. The first groups only have to meet the common rule in
// expectRefused, the baseline and empty-value groups must also match their message word for word,
// and the end of the test checks which output is touched first when one of two cannot be written.
TEST_F(HeadlessRunnerFiles, BadCommandLinesFailWithOneLineBeforeAnyWork)
{
    const std::string csv = (dir / "out.csv").string();
    const std::string svg = (dir / "out.svg").string();
    // The folder "missing" is never made, so any file below it cannot be created.
    const std::string missingDir = (dir / "missing" / "x").string();
    // Each case also names a writable CSV file: none may be created.
    const std::vector<std::vector<std::string>> cases = {
        {"--seed", "42", "--speed", "3"},
        {"--seed", "42", "-q"},
        {"--seed", "42", "extra"},
        {"--seed", "42", "--ticks"},
        {"--seed", "42", "--ticks", "--quiet"},
        {"--seed", "42", "--ticks", "abc"},
        {"--seed", "42", "--ticks", "-5"},
        {"--seed", "42", "--ticks", "0"},
        {"--seed", "42", "--ticks", "12x"},
        {"--seed", "42", "--ticks", "4294967296"},
        {"--seed", "42", "--every", "0"},
        {"--seed", "42", "--every", ""},
        {"--ticks", "100"},
        {"--seed", "x"},
        {"--seed", "12abc"},
        {"--seed", ""},
        {"--seed", "-"},
        {"--seed", "1", "--seed", "2"},
        {"--seed", "42", "--plot", "-"},
        {"--seed", "42", "--plot", "-q"},
        {"--seed", "42", "--plot", missingDir + ".svg"},
        {"--seed", "42", "--plot", dir.string()},
        // Parameters and studies: refused before any world or worker.
        {"--seed", "42", "--set", "hunger.interval=0"},
        {"--seed", "42", "--set", "nope=1"},
        {"--seed", "42", "--vary", "hunger.interval=100,200"},
        {"run", (dir / "missing.toml").string()},
        {"run"},
        {"compare", (dir / "missing.csv").string()},
        {"compare", dir.string()},
        {"compare", csv, "--baseline", "x"},
    };
    // An experiment's mistakes name a summary file instead.
    const std::string summary = (dir / "summary.csv").string();
    // The rule for each refusal: status 2, nothing on standard output, one line on standard error
    // with the program's name in front, and neither output created. The last part has meaning only
    // while no earlier step has made those files, which is why the step that writes csv itself
    // comes after the last use of this lambda.
    auto expectRefused = [&](const std::vector<std::string>& args) {
        const RunResult result = runInProcess(args);
        const std::string shown = testing::PrintToString(args);
        EXPECT_EQ(result.status, 2) << shown;
        EXPECT_EQ(result.out, "") << shown;
        EXPECT_EQ(lines(result.err).size(), 1u) << shown << result.err;
        EXPECT_EQ(result.err.rfind("tessary-headless: ", 0), 0u) << shown << result.err;
        EXPECT_FALSE(fs::exists(csv)) << shown;
        EXPECT_FALSE(fs::exists(summary)) << shown;
    };
    // The arguments are copied for each round because options are put in front of them.
    for (std::vector<std::string> args : cases)
    {
        args.insert(args.begin(), {"--csv", csv});
        expectRefused(args);
    }
    // Several cases sit just past a limit: 4294967296 is one more than the largest seed, and slice
    // 4/4 does not exist because slices count from 0. A range with step 0 would never reach its
    // end. Two lists of five values make 25 cells, one more than a chart holds.
    const std::vector<std::vector<std::string>> experimentCases = {
        {"--seeds", "5..3"},
        {"--seeds", ""},
        {"--seeds", "0..4294967296"},
        {"--seeds", "1,,2"},
        {"--seeds", "0..3", "--jobs", "0"},
        {"--seeds", "0..3", "--jobs", "-1"},
        {"--seeds", "0..3", "--csv", csv},
        {"--seeds", "0..3", "--seed", "1"},
        {"--seeds", "0..3", "--shard", "4/4"},
        {"--seeds", "0..3", "--shard", "1"},
        {"--seeds", "0..3", "--summary", "-q"},
        {"--seed", "1", "--shard", "0/2"},
        {"--seed", "1", "--jobs", "2"},
        {"--seeds", "0..3", "--csv-dir"},
        {"merge", "--seeds", "0..3", summary},
        {"merge", summary, csv},
        {"merge", "--seeds", "3..0", summary, csv},
        // Outputs that are files of the CSV folder, or the folder itself.
        {"--seeds", "0..3", "--csv-dir", dir.string(), "--plot", (dir / "seed-2.csv").string()},
        {"--seeds", "0..3", "--csv-dir", (dir / ".").string(), "--plot", (dir / "seed-0.csv").string()},
        {"--seeds", "0..3", "--csv-dir", dir.string(), "--plot", dir.string()},
        // A folder that takes no file, whatever the permissions say to root.
        {"--seeds", "0..3", "--csv-dir", "/proc"},
        {"merge", "--seeds", "0..1", "--plot", svg, summary, csv},
        {"merge", "--seeds", "0..1", "--csv-dir", dir.string(), summary, csv},
        {"--seeds", "0..1", "--vary", "hunger.interval=100:0:200"},
        {"--seeds", "0..1", "--set", "hunger.interval=100", "--vary", "hunger.interval=100,200"},
        {"--seeds", "0..1", "--vary", "world.rocks.min=10,60"},
        {"--seeds", "0..3", "--vary", "hunger.interval=1,2", "--csv-dir", dir.string(), "--compare",
         (dir / "cell-1" / "seed-2.csv").string()},
        // A chart of a panel a cell holds at most 24.
        {"--seeds", "0..1", "--vary", "hunger.interval=1,2,3,4,5", "--vary", "ant.speed=1,2,3,4,5", "--plot", svg},
    };
    for (std::vector<std::string> args : experimentCases)
    {
        // merge has to stay the first argument and names its own output, so only the other forms
        // get --summary in front.
        if (args[0] != "merge")
            args.insert(args.begin(), {"--summary", summary});
        expectRefused(args);
    }
    // The baseline is a cell of a sweep: refused, each in its own words,
    // before any run.
    const std::string sweep = "hunger.interval=100,200";
    // A sweep of two values has cells 0 and 1; with two values of ant.speed as well it has 2 times
    // 2, cells 0 to 3. The refused 2 and 4 are therefore each the first number past the end. The
    // long row of nines does not fit in 64 bits and must be refused as it stands, not wrapped to
    // some cell.
    const std::vector<std::pair<std::vector<std::string>, std::string>> baselines = {
        {{"--seeds", "0..1", "--baseline", "0"}, "--baseline CELL is a sweep's: it needs --vary"},
        {{"--seed", "1", "--baseline", "0"}, "--baseline CELL is a sweep's: it needs --vary"},
        {{"--seeds", "0..1", "--vary", sweep, "--baseline", "2"},
         "--baseline: the sweep has no cell 2, its cells are 0 to 1"},
        {{"--seeds", "0..1", "--vary", sweep, "--vary", "ant.speed=2,3", "--baseline", "4"},
         "--baseline: the sweep has no cell 4, its cells are 0 to 3"},
        {{"--seeds", "0..1", "--vary", sweep, "--baseline", "1.5"},
         "--baseline: needs a cell number from 0, got '1.5'"},
        {{"--seeds", "0..1", "--vary", sweep, "--baseline", "one"},
         "--baseline: needs a cell number from 0, got 'one'"},
        {{"--seeds", "0..1", "--vary", sweep, "--baseline", "-1"},
         "--baseline: needs a cell number from 0, got '-1'"},
        {{"--seeds", "0..1", "--vary", sweep, "--baseline", "99999999999999999999"},
         "--baseline: needs a cell number from 0, got '99999999999999999999'"},
        {{"merge", "--seeds", "0..1", "--baseline", "x", summary, csv},
         "--baseline: needs a cell number from 0, got 'x'"},
    };
    for (auto [args, reason] : baselines)
    {
        // Only the --seeds form takes a summary. The --seed case is left alone because another
        // refusal would get in before the one under test, and merge names its output itself.
        if (args[0] == "--seeds")
            args.insert(args.begin(), {"--summary", summary});
        expectRefused(args);
        // A second run for the exact words, as expectRefused only looks at the shape of the
        // message.
        EXPECT_EQ(runInProcess(args).err, "tessary-headless: " + reason + " (see --help)\n");
    }

    // The summary itself as a seed's CSV; a file named like one of a seed
    // outside the list is no clash.
    expectRefused({"--seeds", "0..3", "--csv-dir", dir.string(), "--summary", (dir / "seed-3.csv").string()});
    // Only seed 0 is run, so seed-7.csv belongs to no seed and may hold the summary, although it
    // lies in the CSV folder and is named like a seed's file. The paths are quoted because the
    // arguments go over as one command line.
    const RunResult outside = runProgram("--seeds 0 --ticks 1 --quiet --csv-dir '" + dir.string() + "' --summary '" +
                                             (dir / "seed-7.csv").string() + "'",
                                         fs::current_path(), dir / "err.txt");
    EXPECT_EQ(outside.status, 0) << outside.err;
    EXPECT_TRUE(fs::exists(dir / "seed-7.csv"));
    EXPECT_TRUE(fs::exists(dir / "seed-0.csv"));

    // An empty value is named for the option it was given to, not taken
    // for the next argument.
    const std::vector<std::pair<std::vector<std::string>, std::string>> emptyValues = {
        {{"--seeds", "", "--ticks", "1"}, "--seeds"},
        {{"--seed", "1", "--csv", ""}, "--csv"},
        {{"--seed", ""}, "--seed"},
        {{"--seed=", "--ticks", "5"}, "--seed"},
        {{"merge", "--seeds", "", summary, csv}, "--seeds"},
        {{"--seeds", "0", "--sensitivity", "", "--quiet"}, "--sensitivity"},
    };
    // The reason must be the same whichever form gave the empty value, a separate argument or
    // --seed= with nothing after it.
    for (const auto& [args, option] : emptyValues)
    {
        const RunResult result = runInProcess(args);
        EXPECT_EQ(result.status, 2) << option;
        EXPECT_EQ(result.err, "tessary-headless: " + option + ": the value is empty (see --help)\n");
    }

    // An unwritable CSV path is refused before the plot file is touched.
    const RunResult unwritable = runInProcess({"--seed", "42", "--csv", missingDir + ".csv", "--plot", svg});
    EXPECT_EQ(unwritable.status, 2);
    EXPECT_EQ(unwritable.out, "");
    EXPECT_EQ(lines(unwritable.err).size(), 1u) << unwritable.err;
    EXPECT_NE(unwritable.err.find(missingDir + ".csv"), std::string::npos) << unwritable.err;
    // The chart's folder exists and could take the file, so its absence shows that the run stopped
    // at the CSV path.
    EXPECT_FALSE(fs::exists(svg));

    // An existing CSV file survives a refused plot path.
    std::ofstream(csv) << "earlier run\n";
    // The other way round: the CSV path is good and has a file, and the chart's path fails.
    // Emptying the CSV before the chart's path had been tried would lose the earlier rows.
    const RunResult badPlot = runInProcess({"--seed", "42", "--csv", csv, "--plot", missingDir + ".svg"});
    EXPECT_EQ(badPlot.status, 2);
    EXPECT_EQ(readFile(csv), "earlier run\n");
}

// --effects refused before any run or file: status 2, one line naming the
// option (or its key in an experiment file), and neither output touched.
TEST_F(HeadlessRunnerFiles, EffectsRefusalsWriteNothing)
{
    const std::string effects = (dir / "effects.csv").string();
    const std::string other = (dir / "other.csv").string();
    const std::string summary = (dir / "summary.csv").string();
    const std::string missing = (dir / "missing" / "effects.csv").string();
    // Two values of one parameter, the smallest sweep that has an effect to measure.
    const std::string sweep = "hunger.interval=100,200";
    // A sweep's summary of two cells, and a plain experiment's.
    ColonySnapshot start;
    start.ants = start.live = 40;
    const std::string row0 = asWritten(SeedSummary::of(0, 600, 200, 1, 2, {start, start}));
    const std::string header = SeedSummary::csvHeader();
    // The three summaries differ only in their leading columns: study has the cell and the varied
    // parameter, plain has neither, and designed has a design_seed column as well. Merge and
    // compare must refuse the last two in different words, so the shape of the header matters
    // here.
    const fs::path study = dir / "study.csv", plain = dir / "plain.csv";
    std::ofstream(study) << "cell,hunger.interval," << header << "\n0,100," << row0 << "\n1,200," << row0 << "\n";
    std::ofstream(plain) << header << "\n" << row0 << "\n";
    const fs::path designed = dir / "designed.csv";
    std::ofstream(designed) << "cell,design_seed,hunger.interval," << header << "\n0,0,100," << row0 << "\n1,0,200,"
                            << row0 << "\n";
    const std::string designStudy = "the summary is a design's, whose factors the sensitivity command measures";
    const fs::path experiment = dir / "experiment.toml";
    std::ofstream(dir / "unvaried.toml") << "seeds = 1\n[outputs]\neffects = \"" << effects << "\"\n";
    std::ofstream(experiment) << "seeds = 1\n[vary]\nhunger.interval = [100, 200]\n[outputs]\neffects = \""
                              << experiment.string() << "\"\n";
    const std::string needsTwo = "--effects F.csv needs a parameter varied over two or more values (--vary)";
    struct Case
    {
        std::vector<std::string> args;
        std::string message; // after "tessary-headless: "
    };
    // Most messages about the options themselves end with "(see --help)". Those that depend on
    // files, such as a missing folder, two options naming one file or the content of a summary, do
    // not, except under run, which adds the hint to its file's refusals too.
    const Case cases[] = {
        {{"--seeds", "0..1", "--effects", effects}, needsTwo + " (see --help)"},
        {{"--seeds", "0..1", "--vary", "hunger.interval=100", "--effects", effects}, needsTwo + " (see --help)"},
        {{"--seed", "1", "--effects", effects}, "--effects requires --seeds (see --help)"},
        {{"--seeds", "0..1", "--vary", sweep, "--effects", effects, "--effects", other},
         "--effects: At Most 1 required but received 2 (see --help)"},
        {{"--seeds", "0..1", "--vary", sweep, "--effects", "-"}, "--effects: needs a file name (see --help)"},
        {{"--seeds", "0..1", "--vary", sweep, "--effects", ""}, "--effects: the value is empty (see --help)"},
        {{"--seeds", "0..1", "--vary", sweep, "--effects", missing},
         "cannot write main effects file '" + missing + "': No such file or directory"},
        {{"--seeds", "0..1", "--vary", sweep, "--effects", dir.string()},
         "cannot write main effects file '" + dir.string() + "': Is a directory"},
        {{"--seeds", "0..1", "--vary", sweep, "--compare", effects, "--effects", effects},
         "--compare '" + effects + "' and --effects '" + effects + "' name the same file"},
        {{"--seeds", "0..1", "--vary", sweep, "--summary", effects, "--effects", effects},
         "--summary '" + effects + "' and --effects '" + effects + "' name the same file"},
        {{"--seeds", "0..1", "--vary", sweep, "--csv-dir", dir.string(), "--effects",
          (dir / "cell-1" / "seed-0.csv").string()},
         "--effects '" + (dir / "cell-1" / "seed-0.csv").string() + "' is cell 1, seed 0's CSV in --csv-dir '" +
             dir.string() + "'"},
        {{"merge", "--seeds", "0", "--effects", effects, effects, study.string()},
         "merge: --effects '" + effects + "' is also the merged file"},
        {{"merge", "--seeds", "0", "--effects", study.string(), other, study.string()},
         "merge: --effects '" + study.string() + "' is also the part '" + study.string() + "'"},
        {{"merge", "--seeds", "0", "--compare", effects, "--effects", effects, other, study.string()},
         "merge: --compare '" + effects + "' and --effects '" + effects + "' name the same file"},
        {{"merge", "--seeds", "0", "--effects", effects, "--effects", other, summary, study.string()},
         "--effects: At Most 1 required but received 2 (see --help)"},
        {{"merge", "--seeds", "0", "--effects", effects, other, plain.string()},
         "merge: --effects: the merged summary varies no parameter"},
        {{"compare", study.string(), "--effects", study.string()},
         "compare: --effects '" + study.string() + "' is also the summary '" + study.string() + "'"},
        {{"compare", plain.string(), "--effects", effects},
         "compare: --effects: " + plain.string() + ": the summary varies no parameter"},
        {{"--seeds", "0..1", "--range", "hunger.interval=100:200", "--design", "lhs:2", "--effects", effects},
         "--effects F.csv is for a grid of --vary values: a design's factors are measured by the sensitivity "
         "command (see --help)"},
        {{"merge", "--seeds", "0", "--effects", effects, other, designed.string()},
         "merge: --effects: " + designStudy},
        {{"compare", designed.string(), "--effects", effects},
         "compare: --effects: " + designed.string() + ": " + designStudy},
        {{"compare", study.string(), "--effects", missing},
         "compare: cannot write main effects file '" + missing + "': No such file or directory"},
        {{"compare", study.string(), "--effects", effects, "--effects", other},
         "--effects: At Most 1 required but received 2 (see --help)"},
        {{"run", (dir / "unvaried.toml").string()},
         "run: " + (dir / "unvaried.toml").string() + ":3: outputs.effects: " + needsTwo + " (see --help)"},
        {{"run", experiment.string()},
         "run: " + experiment.string() + ":5: outputs.effects: '" + experiment.string() +
             "' is the experiment file itself (see --help)"},
    };
    // Taken before the first case. Some cases name study or the experiment file as the output, so
    // it is not enough that the files still exist afterwards; their content has to be the same.
    const std::string studyText = readFile(study), tomlText = readFile(experiment);
    for (const Case& c : cases)
    {
        const RunResult result = runInProcess(c.args);
        const std::string shown = testing::PrintToString(c.args);
        EXPECT_EQ(result.status, 2) << shown;
        EXPECT_EQ(result.out, "") << shown;
        EXPECT_EQ(result.err, "tessary-headless: " + c.message + "\n") << shown;
        // Each case names at most some of these, but none may appear after any of them, so a file
        // made by one case is found at once and not blamed on a later one.
        for (const std::string& output : {effects, other, summary})
            EXPECT_FALSE(fs::exists(output)) << shown << ": " << output;
        // A sweep with --csv-dir keeps a folder for each cell, so its absence shows that not even
        // the folders were prepared.
        EXPECT_FALSE(fs::exists(dir / "cell-1")) << shown;
        EXPECT_EQ(readFile(study), studyText) << shown;
        EXPECT_EQ(readFile(experiment), tomlText) << shown;
    }
}

// Help wins over mistakes elsewhere on the line: --seed x is refused with status 2 when it stands
// alone, but with --help beside it the usage is printed and the run succeeds.
TEST(HeadlessRunner, HelpPrintsUsageAndSucceeds)
{
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"-h"}, {"--seed", "x", "--help"}})
    {
        const RunResult result = runInProcess(args);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.out.rfind("Usage: tessary-headless --seed S", 0), 0u) << result.out;
        for (const char* option : {"--ticks", "--every", "--csv", "--plot", "--quiet"})
            EXPECT_NE(result.out.find(option), std::string::npos) << option;
        EXPECT_EQ(result.err, "");
    }
    const RunResult version = runInProcess({"--version"});
    EXPECT_EQ(version.status, 0);
    // Compared in full, so this line has to change whenever the program's version does.
    EXPECT_EQ(version.out, "tessary-headless 0.3.0\n");
}

TEST(HeadlessRunner, CsvToStandardOutputHoldsRowsAtEveryCheckpointAndNothingElse)
{
    // 3000 is not a multiple of 700, so the run must add a row for its last tick: 0, 700, 1400,
    // 2100, 2800 and then 3000. With the header that makes seven lines.
    const RunResult result = runInProcess({"--seed", "42", "--ticks", "3000", "--every", "700", "--csv", "-"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    // Every line of standard output is counted, so a stray line of the report among the rows would
    // fail the next check.
    const std::vector<std::string> rows = lines(result.out);
    ASSERT_EQ(rows.size(), 7u) << result.out;
    EXPECT_EQ(rows[0], csvHeader);
    const std::uint64_t expectedTicks[] = {0, 700, 1400, 2100, 2800, 3000};
    for (std::size_t i = 0; i < 6; ++i)
    {
        const std::vector<std::uint64_t> row = numbers(rows[i + 1]);
        ASSERT_EQ(row.size(), 9u) << rows[i + 1];
        EXPECT_EQ(row[0], expectedTicks[i]);
    }
    // Right after generation: seed 42's world, nothing moved yet.
    const std::vector<std::uint64_t> first = numbers(rows[1]);
    // The amount of pile food is put in from the row itself and so is left open; the other eight
    // columns are pinned.
    EXPECT_EQ(first, (std::vector<std::uint64_t>{0, 59, 59, 0, 11, first[5], 0, 0, 0}));
}

TEST(HeadlessRunner, EveryRowConservesTheFood)
{
    // Long enough for the first meals and the first emptied pile.
    const RunResult result = runInProcess({"--seed", "42", "--ticks", "12000", "--every", "600", "--csv", "-"});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> rows = lines(result.out);
    // The header, the row for tick 0 and twenty checkpoints 600 ticks apart.
    ASSERT_EQ(rows.size(), 22u);
    // The row for tick 0 sets the totals that all rows are measured against, itself included.
    const std::vector<std::uint64_t> start = numbers(rows[1]);
    const std::uint64_t initialFood = start[5], initialAnts = start[1];
    for (std::size_t i = 1; i < rows.size(); ++i)
    {
        // Food may move between piles, ants and the store, or be used up by meals and new ants, so
        // each row has to be balanced over all of these and not over the piles alone.
        const std::vector<std::uint64_t> r = numbers(rows[i]);
        // pile_food, store, carrying, meals, and the ants added since the start.
        const checks::FoodBooks books{r[5], r[3], r[6], r[7], r[1] - initialAnts};
        EXPECT_EQ(checks::checkFoodConserved(books, initialFood), "") << rows[i];
        EXPECT_LE(r[2], r[1]) << rows[i];
    }
    const std::vector<std::uint64_t> last = numbers(rows.back());
    // These two checks keep the test honest: in a run where nobody ate and no pile ran out, the
    // books would balance without the meals column ever counting.
    EXPECT_GT(last[7], 0u) << "no meal yet: the meals column goes untested";
    EXPECT_LT(last[4], start[4]) << "no pile emptied yet";
}

TEST(HeadlessRunner, OneSeedGivesOneCsv)
{
    const std::vector<std::string> args = {"--seed", "42", "--ticks", "3000", "--every", "300", "--csv", "-"};
    const RunResult first = runInProcess(args);
    // The second run follows in the same process, so this also shows that nothing left over from
    // the first changes the result.
    const RunResult second = runInProcess(args);
    ASSERT_EQ(first.status, 0);
    EXPECT_EQ(first.out, second.out);

    // Seeds convert like the prompt's, modulo 2^32 however long: -1 and
    // 4294967295 are one world, 2^64 + 42 is seed 42.
    const RunResult minusOne = runInProcess({"--seed", "-1", "--ticks", "1200", "--csv", "-"});
    const RunResult allOnes = runInProcess({"--seed", "4294967295", "--ticks", "1200", "--csv", "-"});
    ASSERT_EQ(minusOne.status, 0);
    EXPECT_EQ(minusOne.out, allOnes.out);
    // Without a seed that gives a different world, the equalities here would also pass if the seed
    // were ignored.
    EXPECT_NE(minusOne.out, runInProcess({"--seed", "0", "--ticks", "1200", "--csv", "-"}).out);
    EXPECT_EQ(runInProcess({"--seed", "18446744073709551658", "--ticks", "3000", "--every", "300", "--csv", "-"}).out,
              first.out);
}

TEST_F(HeadlessRunnerFiles, ReportsOnStandardOutputWhileCsvAndPlotGoToFiles)
{
    const fs::path csv = dir / "run.csv", svg = dir / "run.svg";
    const RunResult result = runInProcess(
        {"--seed", "42", "--ticks", "1000", "--every", "400", "--csv", csv.string(), "--plot", svg.string()});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");

    const std::vector<std::string> out = lines(result.out);
    // An empty line, three lines of start-up summary, the checkpoints 0, 400, 800 and 1000, and
    // the closing line make nine. The indexes used below follow from that: the checkpoints are 4
    // to 7 and the closing line is 8.
    ASSERT_EQ(out.size(), 9u) << result.out;
    // The start-up summary, exactly as the window program prints it.
    EXPECT_EQ(result.out.rfind("\nAnt hill location: (27,29)\nNumber of food piles: 11\nNumber of ants: 59\n", 0), 0u)
        << result.out;
    EXPECT_EQ(out[4].rfind("tick 0: ants 59 | live 59 | store 0 | piles 11 | pile food ", 0), 0u) << out[4];
    EXPECT_EQ(out[5].rfind("tick 400: ", 0), 0u) << out[5];
    EXPECT_EQ(out[7].rfind("tick 1000: ", 0), 0u) << out[7];
    EXPECT_EQ(out[8].rfind("Ran 1000 ticks in ", 0), 0u) << out[8];
    EXPECT_NE(out[8].find("x real time at 60 ticks per second)"), std::string::npos) << out[8];
    EXPECT_EQ(result.out.find("Simulator:"), std::string::npos);

    // The file holds what standard output would have held.
    const RunResult toStdout = runInProcess({"--seed", "42", "--ticks", "1000", "--every", "400", "--csv", "-"});
    EXPECT_EQ(readFile(csv), toStdout.out);

    // Read into memory now, because the next run writes its own chart over the same file. The
    // checks on labels and polylines further down are about this first chart.
    const std::string chart = readFile(svg);
    EXPECT_EQ(chart.rfind("<?xml", 0), 0u);
    EXPECT_NE(chart.find("<svg xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos);
    EXPECT_NE(chart.find("seed 42</text>"), std::string::npos);
    // What it was drawn from, the parameters set among it.
    const RunResult withSet = runInProcess({"--seed", "42", "--ticks", "1000", "--every", "400", "--set",
                                            "hunger.interval=120", "--plot", svg.string(), "--quiet"});
    ASSERT_EQ(withSet.status, 0) << withSet.err;
    // The line breaks in the searched text pin the block as a whole, so an extra entry or another
    // order of the entries would not match. The version comes from the program and needs no change
    // here.
    EXPECT_NE(readFile(svg).find("\n<metadata>\nprogram: " + HeadlessOptions::version() +
                                 "\nseed: 42\nticks: 1000\nevery: 400\nset: hunger.interval=120\n</metadata>\n"),
              std::string::npos)
        << readFile(svg);
    for (const char* label : {">live ants<", ">store<", ">pile food<", ">ticks<", ">count<"})
        EXPECT_NE(chart.find(label), std::string::npos) << label;
    // One polyline per series, one point per checkpoint (0, 400, 800, 1000).
    std::size_t polylines = 0;
    // Starting again one character past the last match moves the search on; starting at the match
    // would find it forever.
    for (std::size_t at = chart.find("<polyline"); at != std::string::npos; at = chart.find("<polyline", at + 1))
    {
        ++polylines;
        // 8 is the length of the searched text points=", so begin is the first character of the
        // list, which runs to the next quotation mark.
        const std::size_t begin = chart.find("points=\"", at) + 8;
        const std::string points = chart.substr(begin, chart.find('"', begin) - begin);
        // A point is written as x,y with one comma, so counting commas counts points.
        EXPECT_EQ(std::count(points.begin(), points.end(), ','), 4) << points;
    }
    EXPECT_EQ(polylines, 3u);
    // The closing tag and its line break are seven characters. A chart cut short while being
    // written would end in something else.
    EXPECT_EQ(chart.substr(chart.size() - 7), "</svg>\n");

    const RunResult quiet = runInProcess({"--seed", "42", "--ticks", "100", "--csv", csv.string(), "--quiet"});
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.out, "");
    // 100 ticks end before the first checkpoint at the default of 600, which leaves the header,
    // tick 0 and the last tick.
    EXPECT_EQ(lines(readFile(csv)).size(), 3u);
}

// The expected step is the smallest of 1, 2 or 5 times a power of ten that covers the maximum in
// the given number of steps.
TEST(HeadlessRunner, AxisStepsAreRound)
{
    struct Case
    {
        std::uint64_t maximum;
        unsigned steps;
        std::uint64_t step;
    };
    // For 5295 in 6 steps each must be at least 882.5, which gives 1000; 60 in 6 needs exactly 10
    // and gets it. A maximum of 0 still gives 1, so an axis without data has a step that is not
    // zero. The largest 32-bit value checks that the search gets as far as a billion.
    const Case cases[] = {{0, 6, 1},       {1, 6, 1},       {7, 6, 2},           {60, 6, 10},
                          {5295, 6, 1000}, {36000, 8, 5000}, {4053, 6, 1000},    {3000, 8, 500},
                          {100, 8, 20},    {4294967295u, 8, 1000000000}};
    for (const Case& c : cases)
        EXPECT_EQ(ChartFrame::niceStep(c.maximum, c.steps), c.step) << c.maximum << " in " << c.steps;
}

namespace
{
// Everything a tick can change, written out.
std::string digest(const World& world)
{
    // Plain text and not a hash, so different states cannot come out alike by collision. Ants,
    // nodes and edges are written in the order the world holds them, so two worlds are equal only
    // if that order agrees too.
    std::ostringstream text;
    for (const std::unique_ptr<Ant>& ant : world.ants)
        text << ant->currentNode->row << ',' << ant->currentNode->column << ',' << ant->hunger.level << ','
             << ant->hasFood << ant->dead << ' ' << ant->goal->toString() << '\n';
    // The separators matter: without them an amount 1 at tick 12 and an amount 11 at tick 2 would
    // give the same text.
    for (const Node& node : world.nodes)
        for (const std::shared_ptr<Edge>& edge : node.edges)
            text << edge->pheromone << ':' << edge->pheromoneTick << ' ';
    for (const std::unique_ptr<AntFoodPile>& pile : world.foodPiles)
        text << pile->amount << ' ';
    // Only the first hill is written, and there must be one.
    const AntHome& hill = *world.antHills.front();
    text << '\n' << hill.food << ' ' << hill.nextSpawnTick << ' ' << hill.mealsEaten;
    return text.str();
}
} // namespace

TEST(HeadlessRunner, ClockDrivenTicksMatchDirectTicks)
{
    // The window program's update() ticks when the clock says so; the
    // headless runner calls tick() directly. Same seed, same world.
    // One world at a time: the route cache is process-wide.
    std::string expected;
    {
        // The inner block destroys this simulation before the second is built; only its digest, a
        // string, lives on.
        fixtures::SeededSimulation direct(7);
        direct.run(300);
        expected = digest(direct.world());
    }

    fixtures::SeededSimulation clocked(7);
    // At 120 ticks a second a tick lasts about 8.3 ms, and the clock moves 3 ms for each update,
    // so many updates fall between two ticks and must change nothing.
    clocked.simulator.ticksPerSecond = 120;
    while (clocked.simulator.tickCount < 300)
    {
        // The clock stands still unless it is moved here, so the result does not depend on how
        // fast the machine is.
        clocked.clock.advance(sf::milliseconds(3));
        clocked.simulator.update();
    }
    // EXPECT_EQ would print both digests when they differ, each with a line for every ant and a
    // number for every edge.
    EXPECT_TRUE(digest(clocked.world()) == expected);
}

#ifdef TESSARY_HEADLESS_PATH
namespace
{
// Runs the built program in `workingDirectory` with DISPLAY unset.
} // namespace

TEST_F(HeadlessRunnerFiles, ProgramRunsWithoutADisplay)
{
    const fs::path repo = fs::current_path(); // tests run from the repository root
    // Fatal, since without the images the runs below would fail for a reason that has nothing to
    // do with a display.
    ASSERT_TRUE(fs::exists(repo / "res")) << "run the tests from the repository root";

    const RunResult run = runProgram("--seed 42 --ticks 900 --every 300 --csv -", repo, dir / "err.txt");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // The rows from a process of its own must be the same bytes as those from the runner called
    // here, which ties the other tests to the built program.
    EXPECT_EQ(run.out, runInProcess({"--seed", "42", "--ticks", "900", "--every", "300", "--csv", "-"}).out);

    const RunResult bad = runProgram("--seed 42 --ticks -5", repo, dir / "err.txt");
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.out, "");
    EXPECT_EQ(lines(bad.err).size(), 1u) << bad.err;

    // Images come from res/ under the working directory or the installed data folder (none here
    // for a program in the build folder); without either the run fails cleanly.
    const RunResult noImages = runProgram("--seed 42 --ticks 10 --csv -", dir, dir / "err.txt");
    // Status 1 and not 2: the command line is in order, and it is the run that cannot go on.
    EXPECT_EQ(noImages.status, 1);
    EXPECT_EQ(noImages.out, "");
    const std::vector<std::string> errLines = lines(noImages.err);
    ASSERT_FALSE(errLines.empty());
    // The installed folder is found from the program's real place, with links resolved: a program
    // in /x/bin looks in /x/share/tessary/res/. The same steps are taken here, so the expected
    // message fits wherever the build folder is.
    const std::string installed = (fs::canonical(TESSARY_HEADLESS_PATH).parent_path().parent_path() / "share/tessary/res/")
                                      .lexically_normal()
                                      .string();
    EXPECT_EQ(errLines.front(), "tessary-headless: No image folder found; tried res/ and " + installed);
    EXPECT_EQ(errLines.size(), 1u) << noImages.err;

    // Only what ticks looks for images; an experiment without them ends before
    // any worker starts, with the one line.
    const std::string header = std::string(SeedSummary::csvHeader()) + "\n";
    ColonySnapshot start;
    start.ants = start.live = 40;
    // A whole summary for seed 0, so that the merge below has all it needs except images, and its
    // success shows that it never looks for them.
    std::ofstream(dir / "part.csv") << header << asWritten(SeedSummary::of(0, 600, 200, 1, 2, {start, start})) << "\n";
    struct Case
    {
        const char* arguments;
        int status;
        std::string err;
    };
    // These run in the scratch directory, which has no res/. The experiment has two hundred seeds,
    // and the exact text allows one message for all of them, not one for each seed.
    const Case cases[] = {
        {"--help", 0, ""},
        {"--version", 0, ""},
        {"merge --seeds 0 merged.csv part.csv", 0, ""},
        {"--seeds 0..199 --ticks 20000 --quiet --summary s.csv", 1, errLines.front() + "\n"},
    };
    for (const Case& c : cases)
    {
        const RunResult result = runProgram(c.arguments, dir, dir / "err.txt");
        EXPECT_EQ(result.status, c.status) << c.arguments;
        EXPECT_EQ(result.err, c.err) << c.arguments;
    }
    // The experiment named this file but ended before it had a row to write.
    EXPECT_FALSE(fs::exists(dir / "s.csv"));
}

namespace
{
} // namespace

// Interrupted runs, failed runs, outputs that clash, failed writes and option
// values that are options: each ends with its status and one line on standard
// error, and leaves earlier files as they were.
TEST_F(HeadlessRunnerFiles, ProgramFailsCleanlyAndKeepsEarlierFiles)
{
    // Each case is launched in the same folder, where F and G hold earlier results, so each
    // failure also puts existing files at risk. A case may swap the images, send a signal or close
    // the output, and the loop then checks status, message and the full list of files.
    const fs::path repo = fs::current_path();
    ASSERT_TRUE(fs::exists(repo / "res")) << "run the tests from the repository root";
    // The runs work in `work`; the rest of the scratch directory holds what they must not see.
    const fs::path work = dir / "work", errFile = dir / "err.txt";
    fs::create_directories(work);
    const std::string earlierRows = "earlier rows\n", earlierChart = "earlier chart\n";
    std::ofstream(work / "F") << earlierRows;
    std::ofstream(work / "G") << earlierChart;
    // H is the same file as F under a second name, and L leads to G. Neither clash can be seen by
    // comparing paths as text; the files themselves have to be compared.
    fs::create_hard_link(work / "F", work / "H");
    fs::create_symlink("G", work / "L");
    // Where standard output goes for the cases that name a file for it.
    std::ofstream(dir / "stdout.txt") << "";

    // Which folder of images the res link in the working folder leads to during a case.
    enum class Images
    {
        present,
        noRock,
        noAnt,
        hugeRock
    };
    // Copies of res/ without the rock image, and with one so large that it
    // cuts every edge of seed 1's graph.
    auto imagesWithout = [&](const std::string& name) {
        const fs::path images = dir / name;
        fs::create_directories(images);
        // Each image is linked and not copied, and the rock alone is left out, so its name is free
        // for the caller to fill.
        for (const fs::directory_entry& image : fs::directory_iterator(repo / "res"))
            if (image.path().filename() != "rock - stylized.png")
                fs::create_symlink(image.path(), images / image.path().filename());
        return images;
    };
    // Both start without a rock. The first stays that way, and the second gets the oversized image
    // made below.
    const fs::path noRockImages = imagesWithout("no-rock"), hugeRockImages = imagesWithout("huge-rock");
    const fs::path noAntImages = dir / "no-ant";
    fs::create_directories(noAntImages);
    for (const fs::directory_entry& image : fs::directory_iterator(repo / "res"))
        if (image.path().filename() != "ant.png")
            fs::create_symlink(image.path(), noAntImages / image.path().filename());
    // Saved as TGA, which is quick to write; images are read by their content, not their name.
    sf::Image hugeRock;
    hugeRock.create(2000, 2000, sf::Color(90, 90, 90));
    ASSERT_TRUE(hugeRock.saveToFile((hugeRockImages / "rock.tga").string()));
    // Given its final name only after saving, because SFML chooses the format to write by the
    // file's extension.
    fs::rename(hugeRockImages / "rock.tga", hugeRockImages / "rock - stylized.png");

    struct Case
    {
        const char* what;
        std::vector<std::string> args;
        Images images;
        std::string output; // as in Launch
        // A text in the program's output, such as "tick 300:", that sets the moment for the signal
        // or for closing the output. It is empty in the cases that do neither, as nothing has to
        // happen during the run.
        std::string actAfter;
        int signal;
        bool closeOutput;
        // An interrupted run ends with 128 plus the signal's number, as a shell would report it:
        // SIGHUP is 1 and gives 129, SIGINT is 2 and gives 130, SIGUSR1 is 10 and gives 138, and
        // SIGTERM is 15 and gives 143.
        int status;
        // In the cases that stop at a tick this ends just before the number, so the checks below
        // can read the tick that follows it.
        std::string errHas;
        std::string rows; // where the rows of an interrupted run are: "F.partial", "-" or nowhere
    };
    // The largest tick count the option takes. Such a run does not finish by itself in any useful
    // time, so its end comes from what the case does to it.
    const std::vector<std::string> endless = {"--seed", "42", "--ticks", "4294967295", "--every", "300"};
    // Takes the extra arguments by value and puts the common ones in front, so the shared list is
    // never changed.
    auto endlessWith = [&endless](std::vector<std::string> more) {
        more.insert(more.begin(), endless.begin(), endless.end());
        return more;
    };
    // The two cases on closed pipes have checkpoints far apart or none before the end, so the
    // closing has to be noticed between rows. /dev/full accepts being opened and fails each write
    // with "No space left on device", which tests a failure that shows only once writing has
    // begun.
    const Case cases[] = {
        {"Ctrl-C", endlessWith({"--csv", "F", "--plot", "G"}), Images::present, "", "tick 300:", SIGINT, false, 130,
         "stopped by SIGINT at tick ", "F.partial"},
        {"SIGTERM", endlessWith({"--csv", "F", "--plot", "G"}), Images::present, "", "tick 300:", SIGTERM, false, 143,
         "stopped by SIGTERM at tick ", "F.partial"},
        {"SIGHUP", endlessWith({"--csv", "F", "--plot", "G"}), Images::present, "", "tick 300:", SIGHUP, false, 129,
         "stopped by SIGHUP at tick ", "F.partial"},
        {"SIGUSR1", endlessWith({"--csv", "F", "--plot", "G"}), Images::present, "", "tick 300:", SIGUSR1, false, 138,
         "stopped by SIGUSR1 at tick ", "F.partial"},
        {"SIGTERM, CSV on standard output", endlessWith({"--csv", "-"}), Images::present, "", "300,", SIGTERM, false,
         143, "stopped by SIGTERM at tick ", "-"},
        {"a missing image", {"--seed", "42", "--csv", "F", "--plot", "G"}, Images::noRock, "", "", 0, false, 1,
         "cannot load the image 'res/rock - stylized.png': no such file; the ticks depend on its size", ""},
        {"a missing ant image: the ticks would differ from tick 600 on", {"--seed", "3", "--ticks", "2000", "--csv", "F"},
         Images::noAnt, "", "", 0, false, 1,
         "cannot load the image 'res/ant.png': no such file; the ticks depend on its size (--allow-missing-images "
         "runs without it)",
         ""},
        {"the chart to a full disk while the CSV can be written", {"--seed", "42", "--csv", "F", "--plot", "/dev/full"},
         Images::present, "", "", 0, false, 1, "writing '/dev/full' failed: No space left on device", ""},
        {"a rock image that cuts every edge", {"--seed", "1", "--ticks", "1", "--csv", "F", "--plot", "G"},
         Images::hugeRock, "", "", 0, false, 1, "res/rock - stylized.png is 2000x2000 px", ""},
        {"unwritable chart", {"--seed", "42", "--csv", "F", "--plot", "missing/G"}, Images::present, "", "", 0, false,
         2, "cannot write plot file 'missing/G'", ""},
        {"one file by two names", {"--seed", "42", "--csv", "F", "--plot", "./F"}, Images::present, "", "", 0, false,
         2, "name the same file", ""},
        {"a hard link", {"--seed", "42", "--csv", "H", "--plot", "F"}, Images::present, "", "", 0, false, 2,
         "name the same file", ""},
        {"a symbolic link", {"--seed", "42", "--csv", "L", "--plot", "G"}, Images::present, "", "", 0, false, 2,
         "name the same file", ""},
        {"an image", {"--seed", "42", "--plot", "res/../res/anthill.png"}, Images::present, "", "", 0, false, 2,
         "is the image 'res/anthill.png'", ""},
        {"report to a full disk", endless, Images::present, "/dev/full", "", 0, false, 1,
         "writing the report to standard output failed at tick 0: No space left on device", ""},
        {"CSV to a full disk", endlessWith({"--csv", "/dev/full", "--quiet"}), Images::present, "", "", 0, false, 1,
         "writing the CSV to '/dev/full' failed at tick 0", ""},
        {"report into a closed pipe", {"--seed", "42", "--ticks", "4294967295", "--every", "4294967295"},
         Images::present, "", "tick 0:", 0, true, 1, "writing the report to standard output failed at tick ", ""},
        {"CSV into a closed pipe", {"--seed", "42", "--ticks", "4294967295", "--every", "100000", "--csv", "-"},
         Images::present, "", "0,", 0, true, 1, "writing the CSV to standard output failed at tick ", ""},
        {"the chart to standard output beside the CSV", {"--seed", "42", "--csv", "-", "--plot", "/dev/stdout"},
         Images::present, (dir / "stdout.txt").string(), "", 0, false, 2,
         "--plot '/dev/stdout' is standard output, where the CSV goes too", ""},
        {"the CSV to standard output beside the report", {"--seed", "42", "--csv", "/dev/stdout"}, Images::present,
         (dir / "stdout.txt").string(), "", 0, false, 2,
         "--csv '/dev/stdout' is standard output, where the report goes too", ""},
        {"an option for the CSV file", {"--seed", "42", "--csv", "-q"}, Images::present, "", "", 0, false, 2,
         "--csv: needs a value", ""},
        {"an option for the chart", {"--seed", "42", "--plot", "-x.svg"}, Images::present, "", "", 0, false, 2,
         "--plot: needs a value", ""},
    };
    // The rows every run of seed 42 starts with.
    const std::vector<std::string> firstRows =
        lines(runInProcess({"--seed", "42", "--ticks", "300", "--every", "300", "--csv", "-"}).out);
    // The header and the rows for ticks 0 and 300. The signal is sent only after tick 300 has been
    // reported, so an interrupted run must have at least these.
    ASSERT_EQ(firstRows.size(), 3u);

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Removes the link from the last case and not the images it leads to; the first round
        // finds nothing to remove, which is no error.
        fs::remove(work / "res");
        if (c.images == Images::present)
            fs::create_directory_symlink(repo / "res", work / "res");
        else
            fs::create_directory_symlink(c.images == Images::noRock  ? noRockImages
                                         : c.images == Images::noAnt ? noAntImages
                                                                     : hugeRockImages,
                                         work / "res");
        // Listed after the res link is in place, so that the link is not taken for something the
        // run left behind.
        const std::vector<std::string> before = filesIn(work);

        const RunResult run = launch({c.args, work, errFile, c.output, c.actAfter, c.signal, c.closeOutput});
        EXPECT_EQ(run.status, c.status) << run.err;
        // Fatal, because the checks that follow take the message apart and rely on there being
        // one.
        ASSERT_EQ(lines(run.err).size(), 1u) << run.err;
        EXPECT_EQ(run.err.rfind("tessary-headless: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(c.errHas), std::string::npos) << run.err;
        // A closed pipe is noticed at the first check of the output after it closed, whatever the
        // checkpoints: the run would go on for billions of ticks otherwise. When the pipe closed,
        // in ticks, depends on how busy the machine is, so only the check's own rhythm is compared.
        if (c.closeOutput)
        {
            // The number starts right after the expected text, and stoul stops at the first
            // character that is not a digit.
            const unsigned long noticedAt = std::stoul(run.err.substr(run.err.find(c.errHas) + c.errHas.size()));
            EXPECT_EQ(noticedAt % HeadlessRunner::checkInterval, 0u) << run.err;
        }

        // Earlier files keep their content; nothing else is left behind.
        EXPECT_EQ(readFile(work / "F"), earlierRows);
        // G is compared in all cases, also where no chart was asked for, as a failing run must not
        // touch its neighbours either.
        EXPECT_EQ(readFile(work / "G"), earlierChart);
        std::vector<std::string> expectedFiles = before;
        // Both names are expected together because each case that keeps its rows in F.partial also
        // asked for a chart.
        if (c.rows == "F.partial")
            expectedFiles.insert(expectedFiles.end(), {"F.partial", "G.partial"});
        // The list is compared element by element, so the two added names have to be sorted into
        // place first.
        std::sort(expectedFiles.begin(), expectedFiles.end());
        EXPECT_EQ(filesIn(work), expectedFiles);
        // Only the interrupted cases have rows to look at.
        if (c.rows.empty())
            continue;

        // An interrupted run keeps its checkpoints plus a row for the tick it stopped at.
        const std::vector<std::string> rows = lines(c.rows == "-" ? run.out : readFile(work / c.rows));
        ASSERT_GE(rows.size(), firstRows.size());
        EXPECT_TRUE(std::equal(firstRows.begin(), firstRows.end(), rows.begin()));
        // Row 1 is tick 0, so row i stands for tick 300 times (i - 1). The last row is left out,
        // since the tick a signal arrives at need not be a multiple of 300.
        for (std::size_t i = 1; i + 1 < rows.size(); ++i)
            EXPECT_EQ(numbers(rows[i])[0], 300 * (i - 1)) << rows[i];
        const std::uint64_t stoppedAt = numbers(rows.back())[0];
        EXPECT_GT(stoppedAt, numbers(rows[rows.size() - 2])[0]); // no row twice, even at a checkpoint
        // The message has to name the tick of the last row kept, so that a user knows how far the
        // file goes.
        EXPECT_NE(run.err.find(c.errHas + std::to_string(stoppedAt)), std::string::npos) << run.err;
        if (c.rows == "F.partial")
        {
            EXPECT_NE(run.err.find("'F.partial', their chart in 'G.partial'"), std::string::npos) << run.err;
            const std::string chart = readFile(work / "G.partial");
            // Even the partial chart must be whole, with its opening and its closing tag, and so
            // can be opened in a viewer.
            EXPECT_EQ(chart.rfind("<?xml", 0), 0u);
            EXPECT_EQ(chart.substr(chart.size() - 7), "</svg>\n");
            // Left in place, these would be in the next case's list of files and, in another
            // interrupted case, be expected twice.
            fs::remove(work / "F.partial");
            fs::remove(work / "G.partial");
        }
    }
}
#endif

// What merge does with parts a user may hand it by mistake: each refusal is
// one line and status 2 before anything is written, and parts that merge but
// hold rows that are not `ok` give the merged file with status 1 and a line
// that says where they are.
// A name reaches the terminal as `run` shows its file's: an escape sequence
// or a line break in it is written as \xHH, not obeyed, whichever command
// and message name it.
TEST_F(HeadlessRunnerFiles, NamesInMessagesShowTheirControlCharacters)
{
    // Has an escape character and a line break in it. The line break is byte 0x0a, so the text
    // expected in messages has \x0a in its place, and the escape becomes \x1b; the letters around
    // them stay as they are.
    const std::string name = (dir / "\x1b[2Jx\ny").string();
    const std::string shown = (dir / "\\x1b[2Jx\\x0ay").string();
    struct Case
    {
        std::vector<std::string> args;
        std::string err;
    };
    // No file of this name is ever made, so each command fails while naming it. The last case uses
    // it as a folder, where it stands in the middle of a path.
    const Case cases[] = {
        {{"compare", name}, "compare: '" + shown + "' is missing"},
        {{"merge", "--seeds", "0", (dir / "M.csv").string(), name}, "merge: cannot read '" + shown + "'"},
        {{"run", name}, "run: cannot read " + shown + ": No such file or directory (see --help)"},
        {{"--seed", "1", "--ticks", "1", "--csv", name + "/F.csv"}, "cannot write CSV file '" + shown + "/F.csv'"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.err);
        const RunResult run = runInProcess(c.args);
        EXPECT_EQ(run.status, 2);
        // Only the beginning is compared, because some messages go on with a reason after the
        // name.
        EXPECT_EQ(run.err.rfind("tessary-headless: " + c.err, 0), 0u) << run.err;
        // The one line break is the message's own at its end; one from the name would make two.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(run.err.find('\x1b'), std::string::npos);
    }
}

// Works with two parts for the seeds 0 and 1, one row ok and one stopped. The refusals come first,
// while the merged file does not exist yet, so its absence can be checked after each of them.
TEST_F(HeadlessRunnerFiles, MergeSaysWhatIsWrongWithItsParts)
{
    const std::string header = std::string(SeedSummary::csvHeader()) + "\n";
    ColonySnapshot start;
    start.ants = start.live = 40;
    const std::string okRow = asWritten(SeedSummary::of(0, 600, 200, 1, 2, {start, start})) + "\n";
    const std::string stoppedRow =
        asWritten(SeedSummary::failed(1, 600, 200, "stopped", std::make_pair(1u, 2u), start)) + "\n";
    const fs::path good = dir / "part-0.csv";
    const fs::path stopped = dir / "part-1.csv";
    std::ofstream(good) << header << okRow;
    std::ofstream(stopped) << header << stoppedRow;
    fs::create_directory(dir / "folder.csv");
    const std::string out = (dir / "merged.csv").string();

    struct Case
    {
        std::vector<std::string> parts;
        std::string message;
    };
    // /dev/zero never ends and never has a line break, so merge has to give up on the first line
    // by itself and not wait for it to be complete.
    const Case refused[] = {
        {{"/dev/zero"}, "/dev/zero is not an experiment summary: its first line is not the summary header"},
        {{good.string(), good.string()}, "the part '" + good.string() + "' is named twice"},
        {{good.string(), (dir / "folder.csv").string()},
         "the part '" + (dir / "folder.csv").string() + "' is a directory, not a summary"},
    };
    for (const Case& c : refused)
    {
        // merge takes its output first and the parts after it, so the parts are added at the end.
        std::vector<std::string> args = {"merge", "--seeds", "0..1", out};
        args.insert(args.end(), c.parts.begin(), c.parts.end());
        const RunResult run = runInProcess(args);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_EQ(run.err, "tessary-headless: merge: " + c.message + "\n");
        EXPECT_FALSE(fs::exists(out)) << c.message;
    }

    // The part with seed 1 is given first, yet the merged file must start with seed 0: rows follow
    // the seeds and not the order of the arguments.
    const RunResult notOk = runInProcess({"merge", "--seeds", "0..1", out, stopped.string(), good.string()});
    // Status 1 although the file was written in full, so that a script notices the stopped row.
    EXPECT_EQ(notOk.status, 1);
    EXPECT_EQ(notOk.err, "tessary-headless: merge: 1 row is not ok, in " + stopped.string() + "\n");
    EXPECT_EQ(readFile(out), header + okRow + stoppedRow);
}

// Out of memory, a run or a merge ends with one line and status 1, keeps the earlier
// file and leaves no temporary one (no abort from a destructor that throws
// again). AddressSanitizer reserves far more address space than the limit.
TEST_F(HeadlessRunnerFiles, RunningOutOfMemoryIsOneLineAndStatusOne)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "an address-space limit stops AddressSanitizer itself";
#else
    const fs::path repo = fs::current_path();
    // The program runs in the scratch directory and looks for its images in res/ there.
    fs::create_directory_symlink(repo / "res", dir / "res");
    // A merge of 300,000 rows (18 MB) needs more than the limit leaves, too.
    {
        // The inner block closes the stream, so the last rows are in the file before the program
        // reads it.
        std::ofstream part(dir / "part.csv");
        part << SeedSummary::csvHeader() << '\n';
        // One row for each seed that the merge asks for, from 0 to 299999. Only the seed differs,
        // as the amount of data is what counts here.
        for (int seed = 0; seed < 300000; ++seed)
            part << seed << ",ok,23,16,15,7158,51,10,600,de008cc1,1.0,51,0,0,0,,,51,0\n";
    }
    for (const char* command : {"--seed 42 --ticks 40000 --csv F --quiet", "merge --seeds 0..299999 F part.csv"})
    {
        SCOPED_TRACE(command);
        // Both commands write to F, so it is filled again for each round.
        std::ofstream(dir / "F") << "earlier\n";
        // Made before the files are listed; otherwise the message file itself would count as one
        // the run left behind.
        std::ofstream(dir / "err.txt") << "";
        const std::vector<std::string> before = filesIn(dir);
        // ulimit -v counts in units of 1024 bytes, so 45000 allows about 44 MiB of address space.
        const RunResult run = runProgram(command, dir, dir / "err.txt", "ulimit -v 45000");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "tessary-headless: out of memory: the run needs more than this process may have\n");
        EXPECT_EQ(readFile(dir / "F"), "earlier\n");
        // The list must be the same as before, which a temporary file left by either command would
        // break.
        EXPECT_EQ(filesIn(dir), before);
    }
#endif
}

// A CSV sent to /dev/stdout alone goes into the file standard output is
// redirected to, written there and not renamed over it.
TEST_F(HeadlessRunnerFiles, CsvToDevStdoutIsWrittenIntoTheRedirectedFile)
{
    const fs::path into = dir / "stdout.txt";
    // The file has to exist before the run, as its inode number is read first.
    std::ofstream(into) << "";
    const auto inode = [](const fs::path& path) {
        // The word struct is needed because stat is the name of a function as well.
        struct stat status = {};
        ::stat(path.c_str(), &status);
        return status.st_ino;
    };
    const auto before = inode(into);
    const RunResult run = runProgram("--seed 42 --ticks 600 --every 300 --csv /dev/stdout --quiet >'" +
                                         into.string() + "'",
                                     fs::current_path(), dir / "err.txt");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(readFile(into),
              runInProcess({"--seed", "42", "--ticks", "600", "--every", "300", "--csv", "-"}).out);
    // A file written beside this one and renamed over it would have the same content but another
    // inode number, so the content check alone could not tell the two apart.
    EXPECT_EQ(inode(into), before);
}

// A CSV named through a link to a file not made yet is made where the link
// points; the link stays. A merge to `-` writes to standard output alone.
TEST_F(HeadlessRunnerFiles, DanglingLinksAreFollowedAndMergeWritesToStandardOutput)
{
    // The target is relative and is resolved from the link's own folder, so real.csv belongs in
    // the scratch directory wherever the test is run from.
    fs::create_symlink("real.csv", dir / "link.csv");
    const RunResult run = runInProcess({"--seed", "42", "--ticks", "600", "--csv", (dir / "link.csv").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    // A file moved into place over the link would hold the right rows but take the link's place.
    EXPECT_TRUE(fs::is_symlink(dir / "link.csv"));
    EXPECT_EQ(readFile(dir / "real.csv"), runInProcess({"--seed", "42", "--ticks", "600", "--csv", "-"}).out);

    ColonySnapshot start;
    start.ants = start.live = 40;
    const std::string summary = std::string(SeedSummary::csvHeader()) + "\n" +
                                asWritten(SeedSummary::of(0, 600, 200, 1, 2, {start, start})) + "\n";
    std::ofstream(dir / "part.csv") << summary;
    const RunResult merged = runInProcess(
        {"merge", "--seeds", "0", "--compare", (dir / "C.csv").string(), "-", (dir / "part.csv").string()});
    EXPECT_EQ(merged.status, 0) << merged.err;
    // A single part that holds exactly the one seed asked for merges to itself, so the output must
    // be the part's text with nothing of a report added.
    EXPECT_EQ(merged.out, summary);
    // The dash stands for standard output here and must not be taken for a file name in the
    // working directory.
    EXPECT_FALSE(fs::exists(fs::current_path() / "-"));
    // The comparison is written all the same.
    EXPECT_EQ(readFile(dir / "C.csv").rfind("cell,outcome,seeds,", 0), 0u) << readFile(dir / "C.csv");
}

namespace
{
// A clock on which every reading comes a second after the last.
class SecondPerReading : public Clock
{
public:
    // Counts up before it returns, so the first reading is one second, and two readings are as
    // many seconds apart as there were calls between them, however long the run really took.
    sf::Time now() const override { return sf::seconds(static_cast<float>(++readings)); }

private:
    // Mutable because now() is const in the interface, while this clock has to move with each
    // reading.
    mutable int readings = 0;
};
} // namespace

// The report's wall time is read from the clock the command is given: a run
// of 600 ticks read as one second long is ten times real time.
TEST(HeadlessOptions, ARunsReportTimesItOnTheGivenClock)
{
    HeadlessCommand command;
    ASSERT_FALSE(HeadlessOptions::parse({"--seed", "42", "--ticks", "600", "--every", "600"}, command));
    // Checked first because std::get throws when the variant holds another command. --seed gives a
    // single run, where --seeds gives an experiment.
    ASSERT_TRUE(std::holds_alternative<SingleRunCommand>(command));
    std::ostringstream out, err;
    const SecondPerReading clock;
    const CommandContext context(out, err, false, -1, "", clock);
    ASSERT_EQ(std::get<SingleRunCommand>(command).run(context), 0) << err.str();
    // 600 ticks at 60 a second are ten seconds of simulated time, and over one second that is
    // 10.0x. The 1.00 also shows that the run is timed by two readings in a row; one more between
    // them would make it 2.00 s.
    EXPECT_NE(out.str().find("Ran 600 ticks in 1.00 s (10.0x real time at 60 ticks per second)"), std::string::npos)
        << out.str();
}

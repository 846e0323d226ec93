#include "output/ProgramVersion.hpp"
#include "support/ProgramRuns.hpp"
#include "support/ScratchDirectory.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <signal.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace orvik::runs;

#ifdef TESSARY_HEADLESS_PATH
namespace
{
// A stopped experiment is made without a signal: its summary's .partial is
// the uninterrupted run's header and some of its rows, each finished run's
// CSV kept beside its complete name, as a stop leaves them.
class ResumedExperiments : public testing::Test
{
protected:
    void SetUp() override
    {
        repo = fs::current_path();
        ASSERT_TRUE(fs::exists(repo / "res")) << "run the tests from the repository root";
        dir = orvik::fixtures::freshScratchDirectory("tessary-resume-");
        fs::create_directory_symlink(repo / "res", dir / "res");
    }
    void TearDown() override { fs::remove_all(dir); }

    // The uninterrupted run's files, in W/.
    void runWhole(const std::string& options)
    {
        fs::create_directory(dir / "W");
        fs::create_directory_symlink(repo / "res", dir / "W" / "res");
        const RunResult whole = runProgram(options + " --quiet", dir / "W", dir / "err.txt");
        ASSERT_EQ(whole.status, 0) << whole.err;
        wholeRows = lines(readFile(dir / "W" / "S.csv"));
    }

    // S.csv.partial of the whole run's rows at `kept` (1 for the first row),
    // those at `stopped` as a stopped run writes them.
    void keepPartial(const std::vector<std::size_t>& kept, const std::vector<std::size_t>& stopped = {})
    {
        std::ofstream partial(dir / "S.csv.partial");
        partial << wholeRows.at(0) << '\n';
        for (std::size_t row = 1; row < wholeRows.size(); ++row)
        {
            if (std::find(kept.begin(), kept.end(), row) != kept.end())
                partial << wholeRows[row] << '\n';
            if (std::find(stopped.begin(), stopped.end(), row) != stopped.end())
                partial << stoppedRow(wholeRows[row]) << '\n';
        }
    }

    // The whole run's CSV at `name` (under D) kept as a stop keeps it.
    void keepCsv(const std::string& name)
    {
        fs::create_directories((dir / "D" / name).parent_path());
        fs::copy_file(dir / "W" / "D" / name, dir / "D" / (name + ".partial"));
    }

    // The row of a run stopped while running: its start facts, no outcome.
    std::string stoppedRow(const std::string& row) const
    {
        std::vector<std::string> fields;
        std::string field;
        for (std::istringstream text(row + ","); std::getline(text, field, ',');)
            fields.push_back(field);
        const std::size_t seedColumn = fields.size() - 19;
        fields[seedColumn + 1] = "stopped";
        std::string joined;
        for (std::size_t i = 0; i < fields.size(); ++i)
            joined += (i == 0 ? "" : ",") + (i < seedColumn + 11 ? fields[i] : std::string());
        return joined;
    }

    // Every file the whole run wrote is in the scratch folder, byte for byte.
    void expectTheWholeRunsFiles(const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            EXPECT_EQ(readFile(dir / name), readFile(dir / "W" / name)) << name;
    }

    fs::path repo, dir;
    std::vector<std::string> wholeRows;
};

ino_t inodeOf(const fs::path& path)
{
    struct stat status{};
    return ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}
} // namespace

// The runs a stop finished are taken from what it kept and the others made:
// every file is the uninterrupted run's, the kept CSVs take their complete
// names, and what the stop kept is gone. A row that is not ok runs again;
// so does a run whose kept CSV is not the run its row sums up.
TEST_F(ResumedExperiments, AResumedExperimentWritesTheUninterruptedRunsFiles)
{
    struct Case
    {
        const char* what;
        std::string options;
        std::vector<std::size_t> kept, stopped;
        std::vector<std::string> csvs;   // of the kept rows, in D
        std::string spoiledCsv;          // kept, but another run's
        std::vector<std::string> files;  // to compare
    };
    const std::string run = "--ticks 1000 --every 500 --jobs 2 --summary S.csv ";
    const Case cases[] = {
        {"a seed list", "--seeds 0..4 " + run, {1, 2, 4, 5}, {3}, {}, "", {"S.csv"}},
        {"with its CSVs, chart and comparison", "--seeds 0..4 " + run + "--csv-dir D --plot G.svg --compare C.csv",
         {1, 2, 4}, {3}, {"seed-0.csv", "seed-1.csv", "seed-3.csv"}, "seed-1.csv",
         {"S.csv", "G.svg", "C.csv", "D/seed-0.csv", "D/seed-1.csv", "D/seed-2.csv", "D/seed-3.csv", "D/seed-4.csv"}},
        {"a chart without CSVs runs every seed again", "--seeds 0..2 " + run + "--plot G.svg", {1, 2}, {}, {}, "",
         {"S.csv", "G.svg"}},
        {"a sweep's slice", "--seeds 0..3 --vary hunger.interval=100,150 --shard 1/2 " + run + "--csv-dir D",
         {1, 3}, {2}, {"cell-0/seed-1.csv", "cell-1/seed-1.csv"}, "",
         {"S.csv", "D/cell-0/seed-1.csv", "D/cell-0/seed-3.csv", "D/cell-1/seed-1.csv", "D/cell-1/seed-3.csv"}},
        {"a design's points", "--seeds 0..1 --range hunger.interval=100:200 --design lhs:2 --design-seed 5 " + run +
             "--csv-dir D",
         {1, 3}, {}, {"cell-0/seed-0.csv", "cell-1/seed-0.csv"}, "",
         {"S.csv", "D/cell-0/seed-0.csv", "D/cell-0/seed-1.csv", "D/cell-1/seed-0.csv", "D/cell-1/seed-1.csv"}},
        {"nothing finished yet", "--seeds 0..2 " + run, {}, {1}, {}, "", {"S.csv"}},
        {"everything finished", "--seeds 0..2 " + run + "--csv-dir D", {1, 2, 3}, {},
         {"seed-0.csv", "seed-1.csv", "seed-2.csv"}, "", {"S.csv", "D/seed-0.csv", "D/seed-1.csv", "D/seed-2.csv"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        runWhole(c.options);
        keepPartial(c.kept, c.stopped);
        std::vector<ino_t> kept;
        for (const std::string& csv : c.csvs)
        {
            keepCsv(csv);
            kept.push_back(inodeOf(dir / "D" / (csv + ".partial")));
        }
        if (!c.spoiledCsv.empty())
            std::ofstream(dir / "D" / (c.spoiledCsv + ".partial"), std::ios::app) << "2000,1,1,1,1,1,1,1,1\n";
        if (c.options.find("--plot") != std::string::npos)
            std::ofstream(dir / "G.svg.partial") << "the stopped run's chart\n";

        const RunResult resumed = runProgram(c.options + " --resume --quiet", dir, dir / "err.txt");
        ASSERT_EQ(resumed.status, 0) << resumed.err;
        EXPECT_EQ(resumed.err, "");
        expectTheWholeRunsFiles(c.files);
        for (std::size_t i = 0; i < c.csvs.size(); ++i)
        {
            if (c.csvs[i] != c.spoiledCsv) // taken, not written again
            {
                EXPECT_EQ(inodeOf(dir / "D" / c.csvs[i]), kept[i]) << c.csvs[i];
            }
        }
        EXPECT_FALSE(fs::exists(dir / "S.csv.partial"));
        EXPECT_FALSE(fs::exists(dir / "G.svg.partial"));
        for (const std::string& csv : c.csvs)
            EXPECT_EQ(fs::exists(dir / "D" / (csv + ".partial")), csv == c.spoiledCsv) << csv;
        for (const std::string& name : filesIn(dir))
            if (name != "res")
                fs::remove_all(dir / name);
    }
}

// A kept row is the summary's: the run is not made again (a row changed in
// the kept file stays as it is), and the report has every seed's line.
TEST_F(ResumedExperiments, KeptRowsAreTakenAsTheyAreAndReported)
{
    runWhole("--seeds 0..2 --ticks 1000 --every 500 --summary S.csv");
    std::string changed = wholeRows[2];
    changed.back() = changed.back() == '9' ? '8' : static_cast<char>(changed.back() + 1);
    std::ofstream(dir / "S.csv.partial") << wholeRows[0] << '\n' << changed << '\n';
    const RunResult resumed = runProgram("--seeds 0..2 --ticks 1000 --every 500 --summary S.csv --resume", dir,
                                         dir / "err.txt");
    ASSERT_EQ(resumed.status, 0) << resumed.err;
    const std::vector<std::string> rows = lines(readFile(dir / "S.csv"));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1], wholeRows[1]);
    EXPECT_EQ(rows[2], changed);
    EXPECT_EQ(rows[3], wholeRows[3]);
    const std::vector<std::string> shown = lines(resumed.out);
    ASSERT_EQ(shown.size(), 3u) << resumed.out;
    for (std::size_t seed = 0; seed < shown.size(); ++seed)
        EXPECT_EQ(shown[seed].rfind("seed " + std::to_string(seed) + ": ok | ", 0), 0u) << shown[seed];
}

// A stop, then a resumed run stopped again, then one left to end: the second
// stop keeps every finished row, the earlier ones with the new, and the
// last run writes what an uninterrupted one writes.
TEST_F(ResumedExperiments, AStoppedResumedRunKeepsEveryFinishedRow)
{
    const std::string options = "--seeds 0..3 --ticks 3000 --every 1000 --jobs 1 --summary S.csv --csv-dir D";
    runWhole(options);
    std::vector<std::string> args;
    std::istringstream words(options);
    for (std::string word; words >> word;)
        args.push_back(word);
    args.push_back("--resume");

    Launch first{args, dir, dir / "err.txt", "", "seed 0:", SIGTERM, false};
    ASSERT_EQ(launch(first).status, 143);
    Launch second{args, dir, dir / "err.txt", "", "seed 1:", SIGTERM, false};
    const RunResult stoppedAgain = launch(second);
    ASSERT_EQ(stoppedAgain.status, 143) << stoppedAgain.err;
    const std::vector<std::string> rows = lines(readFile(dir / "S.csv.partial"));
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[1], wholeRows[1]);
    EXPECT_EQ(rows[2], wholeRows[2]);
    // The run going when the signal came, if one was, is stopped.
    for (std::size_t i = 3; i < rows.size(); ++i)
        EXPECT_TRUE(rows[i] == wholeRows[i] || rows[i].rfind(std::to_string(i - 1) + ",stopped,", 0) == 0) << rows[i];

    const RunResult ended = runProgram(options + " --resume --quiet", dir, dir / "err.txt");
    ASSERT_EQ(ended.status, 0) << ended.err;
    expectTheWholeRunsFiles({"S.csv", "D/seed-0.csv", "D/seed-1.csv", "D/seed-2.csv", "D/seed-3.csv"});
    EXPECT_FALSE(fs::exists(dir / "S.csv.partial"));
}

// A kept summary that is not this experiment's is refused before any run,
// saying what differs; nothing is written and the kept file stays.
TEST_F(ResumedExperiments, AKeptSummaryOfAnotherExperimentIsRefused)
{
    runWhole("--seeds 0..3 --ticks 1000 --every 500 --vary hunger.interval=100,150 --summary S.csv");
    const std::string base = "--summary S.csv --resume --quiet --seeds ";
    const std::string cannot = "tessary-headless: cannot resume from 'S.csv.partial': ";
    struct Case
    {
        std::string options;
        std::string partial; // empty: the whole run's first two rows
        std::string err;
    };
    const std::string header = "cell,hunger.interval,seed,status,hill_row,hill_column,piles,initial_food,"
                               "initial_ants,ticks,every,images,version,peak_live,peak_tick,born,meals,food_gone_tick,"
                               "extinct_tick,final_live,final_store";
    std::string otherImages = wholeRows.at(2);
    otherImages.replace(otherImages.find(",1000,500,") + 10, 8, "00000000");
    // The version follows the images.
    std::string otherVersion = wholeRows.at(2);
    const std::size_t version = otherVersion.find(",1000,500,") + 19;
    otherVersion.replace(version, otherVersion.find(',', version) - version, "0.0.1-earlier");
    const Case cases[] = {
        {"0..3 --ticks 2000 --every 500 --vary hunger.interval=100,150", "",
         cannot + "line 2: seed 0 ran for 1000 ticks every 500, this experiment runs for 2000 ticks every 500"},
        {"0..3 --ticks 1000 --vary hunger.interval=100,150", "",
         cannot + "line 2: seed 0 ran for 1000 ticks every 500, this experiment runs for 1000 ticks every 600"},
        {"1..3 --ticks 1000 --every 500 --vary hunger.interval=100,150", "",
         cannot + "line 2: seed 0 is not one of this experiment's seeds"},
        {"0..3 --ticks 1000 --every 500 --vary hunger.interval=100,150 --shard 1/2", "",
         cannot + "line 2: seed 0 of cell 0 is not in this experiment's slice 1/2"},
        {"0..3 --ticks 1000 --every 500 --vary hunger.interval=100,200", header + "\n" + wholeRows.at(5) + "\n",
         cannot + "line 2: cell 1 has hunger.interval 150 where this experiment's has 200"},
        {"0..3 --ticks 1000 --every 500 --vary hunger.interval=100", header + "\n" + wholeRows.at(5) + "\n",
         cannot + "line 2: cell 1 is beyond this experiment's cells 0 to 0"},
        {"0..3 --ticks 1000 --every 500 --vary ant.speed=2,3", "",
         cannot + "its parameters are hunger.interval where this experiment's are ant.speed"},
        {"0..3 --ticks 1000 --every 500", "",
         cannot + "its parameters are hunger.interval where this experiment's are none"},
        {"0..3 --ticks 1000 --every 500 --vary hunger.interval=100,150",
         header + "\n" + wholeRows.at(1) + "\n" + otherImages + "\n",
         cannot + "line 3: seed 1 ran with images 00000000, this experiment with " + wholeRows.at(1).substr(
                                                                                          wholeRows.at(1).find(",1000,500,") + 10, 8)},
        {"0..3 --ticks 1000 --every 500 --vary hunger.interval=100,150",
         header + "\n" + wholeRows.at(1) + "\n" + otherVersion + "\n",
         cannot + "line 3: seed 1 was written by version 0.0.1-earlier, this experiment's is " +
             orvik::ProgramVersion::number()},
        {"0..3 --ticks 1000 --every 500 --vary hunger.interval=100,150",
         header + "\n" + wholeRows.at(1) + "\n" + wholeRows.at(1) + "\n",
         cannot + "line 3: seed 0 is twice in cell 0 (also on line 2)"},
        {"0..3 --ticks 1000 --every 500 --vary hunger.interval=100,150",
         header + "\n" + wholeRows.at(1).substr(0, wholeRows.at(1).rfind(',')) + ",0099\n",
         cannot + "line 2: not a summary row: final_store `0099` is not a count"},
        {"0..3 --ticks 1000 --every 500 --vary hunger.interval=100,150",
         header + "\n" + "0,100.0" + wholeRows.at(1).substr(wholeRows.at(1).find(",0,ok")) + "\n",
         cannot + "line 2: cell 0 has hunger.interval 100.0 where this experiment's has 100"},
        {"0..3 --ticks 1000 --every 500 --vary hunger.interval=100,150", "not a summary\n",
         cannot + "not an experiment summary: its first line is not a summary's header"},
        {"0..3 --ticks 1000 --every 500 --vary hunger.interval=100,150", header + "\n" + wholeRows.at(1),
         cannot + "line 2 ends without a newline: is the summary cut short?"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.options + " / " + c.err);
        const std::string partial =
            c.partial.empty() ? wholeRows.at(0) + "\n" + wholeRows.at(1) + "\n" + wholeRows.at(2) + "\n" : c.partial;
        std::ofstream(dir / "S.csv.partial") << partial;
        const RunResult refused = runProgram(base + c.options, dir, dir / "err.txt");
        EXPECT_EQ(refused.status, 2);
        EXPECT_EQ(refused.err, c.err + "\n");
        EXPECT_FALSE(fs::exists(dir / "S.csv"));
        EXPECT_EQ(readFile(dir / "S.csv.partial"), partial);
    }

    // What goes on from a summary needs one.
    const RunResult noSummary = runProgram("--seeds 0..3 --resume", dir, dir / "err.txt");
    EXPECT_EQ(noSummary.status, 2);
    EXPECT_EQ(lines(noSummary.err).at(0).rfind("tessary-headless: --resume goes on from the summary a stopped run "
                                               "kept: this experiment writes none",
                                               0),
              0u)
        << noSummary.err;
}

// A design's rows go on only as the same design's: its seed draws its points.
TEST_F(ResumedExperiments, AKeptDesignIsOnlyTheSameDesigns)
{
    const std::string design = "--seeds 0..1 --ticks 1000 --every 500 --range hunger.interval=100:200 --design lhs:2 ";
    runWhole(design + "--design-seed 5 --summary S.csv");
    const std::string cannot = "tessary-headless: cannot resume from 'S.csv.partial': ";
    const std::string partial = wholeRows.at(0) + "\n" + wholeRows.at(1) + "\n";
    const std::pair<std::string, std::string> cases[] = {
        {design + "--design-seed 6", cannot + "line 2: the design's seed is '5', this experiment's is '6'"},
        {"--seeds 0..1 --ticks 1000 --every 500 --vary hunger.interval=100,200",
         cannot + "it is a design's study, this experiment is not"},
    };
    for (const auto& [options, err] : cases)
    {
        SCOPED_TRACE(options);
        std::ofstream(dir / "S.csv.partial") << partial;
        const RunResult refused = runProgram(options + " --summary S.csv --resume --quiet", dir, dir / "err.txt");
        EXPECT_EQ(refused.status, 2);
        EXPECT_EQ(refused.err, err + "\n");
        EXPECT_FALSE(fs::exists(dir / "S.csv"));
        EXPECT_EQ(readFile(dir / "S.csv.partial"), partial);
    }
}

// An experiment file resumes as its options would: `run --resume FILE`, its
// refusals said as the command line's, and without a summary it is refused.
TEST_F(ResumedExperiments, AnExperimentFileResumesAsItsOptionsWould)
{
    runWhole("--seeds 0..3 --ticks 1000 --every 500 --set ant.speed=3.5 --summary S.csv --csv-dir D");
    const std::string file = "seeds = \"0..3\"\nticks = 1000\nevery = 500\nquiet = true\n[set]\nant.speed = 3.5\n"
                             "[outputs]\nsummary = \"S.csv\"\ncsv_dir = \"D\"\n";
    std::ofstream(dir / "e.toml") << file;
    keepPartial({1, 3}, {2});
    keepCsv("seed-0.csv");
    keepCsv("seed-2.csv");
    const RunResult resumed = runProgram("run --resume e.toml", dir, dir / "err.txt");
    ASSERT_EQ(resumed.status, 0) << resumed.err;
    expectTheWholeRunsFiles({"S.csv", "D/seed-0.csv", "D/seed-1.csv", "D/seed-2.csv", "D/seed-3.csv"});
    EXPECT_FALSE(fs::exists(dir / "S.csv.partial"));

    // The flag may follow the file; a file of other ticks is refused.
    fs::remove_all(dir / "D");
    fs::remove(dir / "S.csv");
    keepPartial({1});
    std::ofstream(dir / "other.toml") << "seeds = \"0..3\"\nticks = 2000\nevery = 500\n[set]\nant.speed = 3.5\n"
                                         "[outputs]\nsummary = \"S.csv\"\n";
    const RunResult other = runProgram("run other.toml --resume", dir, dir / "err.txt");
    EXPECT_EQ(other.status, 2);
    EXPECT_EQ(other.err, "tessary-headless: cannot resume from 'S.csv.partial': line 2: seed 0 ran for 1000 ticks "
                         "every 500, this experiment runs for 2000 ticks every 500\n");

    std::ofstream(dir / "none.toml") << "seeds = \"0..3\"\n";
    const RunResult none = runProgram("run --resume none.toml", dir, dir / "err.txt");
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(lines(none.err).at(0).rfind("tessary-headless: run: none.toml: --resume goes on from the summary", 0),
              0u)
        << none.err;
    // Without a kept summary the file runs from the start.
    fs::remove(dir / "S.csv.partial");
    ASSERT_EQ(runProgram("run e.toml --resume", dir, dir / "err.txt").status, 0);
    expectTheWholeRunsFiles({"S.csv", "D/seed-0.csv", "D/seed-3.csv"});
}
#endif

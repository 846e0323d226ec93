#include "output/ProgramVersion.hpp"
#include "support/ProgramRuns.hpp"
#include "support/ScratchDirectory.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <fstream>
#include <map>

#include <signal.h>
#include <sstream>

#include <string>
#include <vector>

using namespace orvik::runs;

#ifdef TESSARY_HEADLESS_PATH
namespace
{
// A scratch folder per test with the images linked in, removed afterwards.
class ExperimentRuns : public testing::Test
{
protected:
    void SetUp() override
    {
        repo = fs::current_path();
        ASSERT_TRUE(fs::exists(repo / "res")) << "run the tests from the repository root";
        dir = orvik::fixtures::freshScratchDirectory("tessary-experiment-");
        fs::create_directory_symlink(repo / "res", dir / "res");
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path repo, dir;
};

// The fields of a CSV line without quoting.
std::vector<std::string> split(const std::string& line)
{
    std::vector<std::string> fields;
    std::istringstream text(line);
    std::string field;
    while (std::getline(text, field, ','))
        fields.push_back(field);
    if (!line.empty() && line.back() == ',')
        fields.emplace_back();
    return fields;
}
} // namespace

// The experiment's files hold what single runs of its seeds give, in seed order.
TEST_F(ExperimentRuns, SeedsGiveTheSingleRunsCsvAndTheirSummaryRows)
{
    const RunResult run = runProgram("--seeds 3,0..2 --ticks 2000 --every 500 --jobs 2 --summary S.csv "
                                     "--csv-dir D --plot G.svg",
                                     dir, dir / "err.txt");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> shown = lines(run.out);
    const std::vector<std::string> summary = lines(readFile(dir / "S.csv"));
    ASSERT_EQ(shown.size(), 4u) << run.out;
    ASSERT_EQ(summary.size(), 5u);
    EXPECT_EQ(summary[0].rfind("seed,status,hill_row,", 0), 0u);
    for (std::uint32_t seed = 0; seed < 4; ++seed)
    {
        const std::string name = std::to_string(seed);
        EXPECT_EQ(shown[seed].rfind("seed " + name + ": ok | peak live ", 0), 0u) << shown[seed];
        EXPECT_EQ(summary[seed + 1].rfind(name + ",ok,", 0), 0u) << summary[seed + 1];
        const RunResult single = runInProcess({"--seed", name, "--ticks", "2000", "--every", "500", "--csv", "-"});
        ASSERT_EQ(single.status, 0);
        EXPECT_EQ(readFile(dir / "D" / ("seed-" + name + ".csv")), single.out) << seed;
        // ticks, every and the final store, as the seed's last row has them.
        const std::vector<std::string> cells = [&] {
            std::vector<std::string> split;
            std::string cell;
            for (std::istringstream row(summary[seed + 1]); std::getline(row, cell, ',');)
                split.push_back(cell);
            return split;
        }();
        ASSERT_EQ(cells.size(), 19u);
        EXPECT_EQ(cells[7] + "," + cells[8], "2000,500");
        EXPECT_EQ(cells[9].size(), 8u); // the images' fingerprint
        EXPECT_EQ(cells[10], orvik::ProgramVersion::number());
        EXPECT_EQ(std::stoull(cells[18]), numbers(lines(single.out).back())[3]);
    }
    const std::string chart = readFile(dir / "G.svg");
    EXPECT_EQ(chart.rfind("<?xml", 0), 0u);
    EXPECT_NE(chart.find("4 seeds"), std::string::npos);
}

// More workers than the open-file limit can carry: the experiment says once
// how many it runs at a time, and every seed runs.
TEST_F(ExperimentRuns, JobsBeyondTheOpenFileLimitAreCappedAndSaidOnce)
{
    const RunResult run =
        runProgram("--seeds 0..19 --ticks 100 --jobs 100 --quiet --summary S.csv", dir, dir / "err.txt", "ulimit -n 32");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(lines(run.err).size(), 1u) << run.err;
    EXPECT_EQ(run.err.rfind("tessary-headless: --jobs 100 is more than the open-file limit allows; running ", 0), 0u)
        << run.err;
    const std::vector<std::string> rows = lines(readFile(dir / "S.csv"));
    ASSERT_EQ(rows.size(), 21u);
    for (std::size_t i = 1; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].rfind(std::to_string(i - 1) + ",ok,", 0), 0u) << rows[i];
}

// A rebuild that replaces the program file while an experiment runs must not
// hand the later seeds to the new file: every worker runs the program started.
TEST_F(ExperimentRuns, WorkersRunTheProgramThatWasStartedEvenIfItsFileIsReplaced)
{
    const fs::path copy = dir / "tessary-headless";
    fs::copy_file(TESSARY_HEADLESS_PATH, copy);
    const std::vector<std::string> args = {"--seeds", "0..5", "--ticks", "300", "--jobs", "1", "--summary", "S.csv"};
    Launch replaced{args, dir, dir / "err.txt", "", "seed 0:", 0, false};
    replaced.program = copy.string();
    replaced.act = [&copy, this] {
        // What a linker does: a new file under the old name.
        std::ofstream(dir / "new") << "#!/bin/sh\nexit 3\n";
        fs::permissions(dir / "new", fs::perms::owner_all);
        fs::rename(dir / "new", copy);
    };
    const RunResult run = launch(replaced);
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string summary = readFile(dir / "S.csv");
    ASSERT_EQ(runProgram("--seeds 0..5 --ticks 300 --jobs 1 --quiet --summary T.csv", dir, dir / "err.txt").status, 0);
    EXPECT_EQ(summary, readFile(dir / "T.csv"));
}

// A killed worker fails its own seed's row and the run; SIGTERM keeps the
// rows finished so far in F.partial.
TEST_F(ExperimentRuns, AKilledWorkerFailsItsSeedAndAStopKeepsTheRowsSoFar)
{
    const std::vector<std::string> common = {"--ticks", "6000", "--every", "3000", "--jobs", "1", "--summary", "F"};
    auto with = [&common](std::vector<std::string> args) {
        args.insert(args.end(), common.begin(), common.end());
        return args;
    };
    // The worker running once seed 0 has been reported is seed 1's.
    Launch killed{with({"--seeds", "0..2"}), dir, dir / "err.txt", "", "seed 0:", SIGKILL, false, true};
    const RunResult afterKill = launch(killed);
    EXPECT_EQ(afterKill.status, 1) << afterKill.err;
    EXPECT_EQ(afterKill.err, "tessary-headless: 1 of 3 seeds did not finish (see their status)\n");
    std::vector<std::string> rows = lines(readFile(dir / "F"));
    ASSERT_EQ(rows.size(), 4u);
    // Seed 1's worker, unless a loaded machine let it end first: then seed 2's.
    EXPECT_EQ(rows[1].rfind("0,ok,", 0), 0u);
    int killedRows = 0;
    for (std::size_t i = 2; i < rows.size(); ++i)
    {
        const std::string seed = std::to_string(i - 1);
        if (rows[i].rfind(seed + ",killed by SIGKILL,", 0) == 0)
        {
            ++killedRows;
            const std::string run = rows[i].substr(rows[i].find(",6000,"));
            EXPECT_EQ(run.substr(0, 11) + run.substr(19),
                      ",6000,3000,," + std::string(orvik::ProgramVersion::number()) + ",,,,,,,,")
                << rows[i];
        }
        else
            EXPECT_EQ(rows[i].rfind(seed + ",ok,", 0), 0u) << rows[i];
    }
    EXPECT_EQ(killedRows, 1);
    EXPECT_EQ(lines(afterKill.out).size(), 3u) << afterKill.out;

    const std::string summaryBefore = readFile(dir / "F");
    fs::create_directory(dir / "D");
    std::ofstream(dir / "D" / "seed-0.csv") << "earlier rows\n";
    Launch stopped{with({"--seeds", "0..2", "--csv-dir", "D"}), dir, dir / "err.txt", "", "seed 0:", SIGTERM, false};
    const RunResult afterStop = launch(stopped);
    EXPECT_EQ(afterStop.status, 143) << afterStop.err;
    EXPECT_EQ(afterStop.err, "tessary-headless: stopped by SIGTERM: the rows so far are in 'F.partial', the "
                             "finished seeds' CSVs in 'D' as seed-S.csv.partial\n");
    EXPECT_EQ(readFile(dir / "F"), summaryBefore); // left as it was
    // A finished seed's CSV is kept beside the earlier one, which stays.
    EXPECT_EQ(readFile(dir / "D" / "seed-0.csv"), "earlier rows\n");
    EXPECT_EQ(lines(readFile(dir / "D" / "seed-0.csv.partial")).size(), 4u);
    for (const std::string& file : filesIn(dir / "D"))
        EXPECT_TRUE(file.rfind("seed-", 0) == 0) << file; // no temporary file left
    rows = lines(readFile(dir / "F.partial"));
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[1].rfind("0,ok,", 0), 0u);
    // Seed 0 is kept; the seed running when the signal came, if one was, is
    // stopped and none starts after it.
    for (std::size_t i = 1; i < rows.size(); ++i)
    {
        const std::string seed = std::to_string(i - 1);
        const bool ok = rows[i].rfind(seed + ",ok,", 0) == 0;
        const bool stoppedRow = rows[i].rfind(seed + ",stopped,", 0) == 0;
        EXPECT_TRUE(ok || (stoppedRow && i > 1 && i + 1 == rows.size())) << rows[i];
    }

    // A hang-up (the terminal has gone) stops it the same way.
    Launch hungUp{with({"--seeds", "0..2"}), dir, dir / "err.txt", "", "seed 0:", SIGHUP, false};
    const RunResult afterHangUp = launch(hungUp);
    EXPECT_EQ(afterHangUp.status, 129) << afterHangUp.err;
    EXPECT_EQ(afterHangUp.err, "tessary-headless: stopped by SIGHUP: the rows so far are in 'F.partial'\n");
    EXPECT_EQ(readFile(dir / "F"), summaryBefore);
    EXPECT_EQ(lines(readFile(dir / "F.partial")).at(1).rfind("0,ok,", 0), 0u);
}

// A sweep stopped with its main effects asked for keeps them beside the rows
// so far: with the second cell begun, pheromone.decay_interval has two
// values; with the first alone, no parameter has and the file is empty.
TEST_F(ExperimentRuns, AStoppedSweepKeepsItsMainEffectsSoFar)
{
    std::ofstream(dir / "E.csv") << "earlier effects\n";
    for (const char* after : {"cell 0, seed 0:", "cell 0, seed 1:"})
    {
        SCOPED_TRACE(after);
        fs::remove(dir / "E.csv.partial");
        Launch stopped{{"--seeds", "0..1", "--ticks", "6000", "--every", "3000", "--jobs", "1", "--vary",
                        "hunger.interval=120,180", "--vary", "pheromone.decay_interval=50,100", "--summary", "F",
                        "--effects", "E.csv"},
                       dir, dir / "err.txt", "", after, SIGTERM, false};
        const RunResult afterStop = launch(stopped);
        EXPECT_EQ(afterStop.status, 143) << afterStop.err;
        EXPECT_EQ(afterStop.err, "tessary-headless: stopped by SIGTERM: the rows so far are in 'F.partial', "
                                 "the main effects so far in 'E.csv.partial'\n");
        EXPECT_EQ(readFile(dir / "E.csv"), "earlier effects\n");
        ASSERT_TRUE(fs::exists(dir / "E.csv.partial"));
        const std::vector<std::string> rows = lines(readFile(dir / "F.partial"));
        const std::string effects = readFile(dir / "E.csv.partial");
        // Cell 1 is reached once a second row of the summary is in cell 1.
        const bool secondCell = std::any_of(rows.begin() + 1, rows.end(),
                                            [](const std::string& row) { return row.rfind("1,", 0) == 0; });
        if (secondCell)
            EXPECT_EQ(lines(effects).size(), 1u + 2 * 11) << effects;
        else
            EXPECT_EQ(effects, "");
    }
}

// A failed write of any output leaves every earlier file as it was, the
// seeds' CSVs included, and no temporary file behind.
TEST_F(ExperimentRuns, FailedWritesReplaceNoEarlierFileAndLeaveNoTemporaryOne)
{
    struct Case
    {
        const char* what;
        std::string arguments;
        std::string shellFirst;
        std::string errHas;
    };
    const Case cases[] = {
        {"the chart to a full disk", "--seeds 0..1 --ticks 300 --summary S.csv --csv-dir D --plot /dev/full", "",
         "writing '/dev/full' failed: No space left on device"},
        {"the summary to a full disk", "--seeds 0..1 --ticks 300 --summary /dev/full --csv-dir D --plot G.svg", "",
         "writing the summary to '/dev/full' failed at seed 0"},
        // ulimit -f counts blocks of 1024 bytes: a seed's CSV at every tick outgrows one.
        {"a seed's CSV beyond the file-size limit", "--seeds 0..1 --ticks 300 --every 1 --summary S.csv --csv-dir D",
         "ulimit -f 1", "File too large"},
        {"one run's CSV beyond the file-size limit", "--seed 0 --ticks 300 --every 1 --csv S.csv --plot G.svg",
         "ulimit -f 1", "writing the CSV to 'S.csv' failed at tick "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        fs::create_directories(dir / "D");
        for (const fs::path& file : {dir / "S.csv", dir / "G.svg", dir / "D" / "seed-0.csv", dir / "D" / "seed-1.csv"})
            std::ofstream(file) << "earlier\n";
        std::ofstream(dir / "err.txt") << "";
        const std::vector<std::string> before = filesIn(dir), beforeInFolder = filesIn(dir / "D");

        const RunResult run = runProgram(c.arguments + " --quiet", dir, dir / "err.txt", c.shellFirst);
        EXPECT_EQ(run.status, 1) << run.err;
        ASSERT_EQ(lines(run.err).size(), 1u) << run.err;
        EXPECT_NE(run.err.find(c.errHas), std::string::npos) << run.err;
        for (const fs::path& file : {dir / "S.csv", dir / "G.svg", dir / "D" / "seed-0.csv", dir / "D" / "seed-1.csv"})
            EXPECT_EQ(readFile(file), "earlier\n") << file;
        EXPECT_EQ(filesIn(dir), before);
        EXPECT_EQ(filesIn(dir / "D"), beforeInFolder);
    }
}

// The ticks depend on the images' pixel sizes: a run refuses an image it
// cannot load, unless told to go on, and the summary records the sizes so
// that parts run with other images do not merge.
TEST_F(ExperimentRuns, PartsRunWithOtherImagesDoNotMerge)
{
    auto imagesWith = [this](const std::string& name, bool withAnt, unsigned antSide) {
        const fs::path work = dir / name;
        fs::create_directories(work / "res");
        for (const fs::directory_entry& image : fs::directory_iterator(repo / "res"))
            if (image.path().filename() != "ant.png")
                fs::create_symlink(image.path(), work / "res" / image.path().filename());
        if (withAnt)
        {
            sf::Image ant;
            ant.create(antSide, antSide, sf::Color::Black);
            EXPECT_TRUE(ant.saveToFile((work / "res" / "ant.png").string()));
        }
        return work;
    };
    const fs::path wider = imagesWith("wider", true, 30), noAnt = imagesWith("no-ant", false, 0);
    const std::string slice = "--seeds 0..3 --ticks 300 --quiet --shard ";
    ASSERT_EQ(runProgram(slice + "0/2 --summary A.csv", dir, dir / "err.txt").status, 0);
    ASSERT_EQ(runProgram(slice + "1/2 --summary B.csv", wider, dir / "err.txt").status, 0);
    const RunResult merged = runProgram("merge --seeds 0..3 M.csv A.csv wider/B.csv", dir, dir / "err.txt");
    EXPECT_EQ(merged.status, 2);
    EXPECT_NE(merged.err.find("wider/B.csv has seed 1 run with images "), std::string::npos) << merged.err;
    EXPECT_FALSE(fs::exists(dir / "M.csv"));

    const RunResult refused = runProgram(slice + "1/2 --summary B.csv", noAnt, dir / "err.txt");
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "tessary-headless: cannot load the image 'res/ant.png': no such file; the ticks depend "
                           "on its size (--allow-missing-images runs without it)\n");
    EXPECT_FALSE(fs::exists(noAnt / "B.csv"));
    const RunResult allowed = runProgram(slice + "1/2 --summary B.csv --allow-missing-images", noAnt, dir / "err.txt");
    EXPECT_EQ(allowed.status, 0) << allowed.err;
    EXPECT_NE(runProgram("merge --seeds 0..3 M.csv A.csv no-ant/B.csv", dir, dir / "err.txt").err.find("run with images"),
              std::string::npos);
    // The same images give the same fingerprint: parts of one machine merge.
    ASSERT_EQ(runProgram(slice + "1/2 --summary B.csv", dir, dir / "err.txt").status, 0);
    EXPECT_EQ(runProgram("merge --seeds 0..3 M.csv A.csv B.csv", dir, dir / "err.txt").status, 0);
}

// A sweep runs every cell on the same seeds: each run is the single run with
// its cell's parameters, slices of the runs merge into the one-process file,
// and the experiment file gives what the command line gives.
TEST_F(ExperimentRuns, SweepsRunEveryCellOnTheSameSeedsAndShardLikeOneProcess)
{
    const std::string sweep = "--seeds 0..2 --ticks 900 --every 300 --quiet --jobs 2 --set hunger.interval=150 "
                              "--vary pheromone.decay_interval=50,200 --vary ant.speed=3:1:4";
    const RunResult whole =
        runProgram(sweep + " --summary S.csv --csv-dir D --compare C.csv", dir, dir / "err.txt");
    ASSERT_EQ(whole.status, 0) << whole.err;
    const std::vector<std::string> rows = lines(readFile(dir / "S.csv"));
    ASSERT_EQ(rows.size(), 13u);
    EXPECT_EQ(rows[0].rfind("cell,pheromone.decay_interval,hunger.interval,ant.speed,seed,status,", 0), 0u);
    const char* const cells[] = {"50,150,3", "50,150,4", "200,150,3", "200,150,4"};
    for (std::uint64_t cell = 0; cell < 4; ++cell)
        for (std::uint32_t seed = 0; seed < 3; ++seed)
        {
            const std::string& row = rows[1 + cell * 3 + seed];
            EXPECT_EQ(row.rfind(std::to_string(cell) + "," + cells[cell] + "," + std::to_string(seed) + ",ok,", 0), 0u)
                << row;
            std::string set;
            std::istringstream values(cells[cell]);
            std::string value;
            const char* const names[] = {"pheromone.decay_interval", "hunger.interval", "ant.speed"};
            for (const char* name : names)
            {
                std::getline(values, value, ',');
                set += std::string(" --set ") + name + "=" + value;
            }
            const RunResult single =
                runProgram("--seed " + std::to_string(seed) + " --ticks 900 --every 300 --csv -" + set, dir,
                           dir / "err.txt");
            ASSERT_EQ(single.status, 0) << single.err;
            EXPECT_EQ(readFile(dir / "D" / ("cell-" + std::to_string(cell)) / ("seed-" + std::to_string(seed) + ".csv")),
                      single.out)
                << cell << ", " << seed;
        }
    const std::vector<std::string> comparison = lines(readFile(dir / "C.csv"));
    ASSERT_EQ(comparison.size(), 1u + 4 * 11); // the header, then each cell's eleven outcomes
    EXPECT_EQ(comparison[1].rfind("0,50,150,3,peak_live,3,,", 0), 0u) << comparison[1];

    for (int slice = 0; slice < 3; ++slice)
        ASSERT_EQ(runProgram(sweep + " --shard " + std::to_string(slice) + "/3 --summary P" + std::to_string(slice) +
                                 ".csv",
                             dir, dir / "err.txt")
                      .status,
                  0);
    const RunResult merged =
        runProgram("merge --seeds 0..2 --compare MC.csv M.csv P2.csv P0.csv P1.csv", dir, dir / "err.txt");
    ASSERT_EQ(merged.status, 0) << merged.err;
    EXPECT_EQ(readFile(dir / "M.csv"), readFile(dir / "S.csv"));
    EXPECT_EQ(readFile(dir / "MC.csv"), readFile(dir / "C.csv"));
    // A slice missing is named as the slice it is.
    const RunResult short_ = runProgram("merge --seeds 0..2 M2.csv P0.csv P2.csv", dir, dir / "err.txt");
    EXPECT_EQ(short_.status, 2);
    EXPECT_EQ(short_.err, "tessary-headless: merge: cell 0, seed 1 is in no part (4 runs are missing); it belongs "
                          "to slice 1/3 (--shard 1/3), which no part holds\n");

    std::ofstream(dir / "sweep.toml") << "seeds = \"0..2\"\nticks = 900\nevery = 300\nquiet = true\njobs = 2\n"
                                         "[set]\nhunger.interval = 150\n"
                                         "[vary]\npheromone.decay_interval = [50, 200]\nant.speed = \"3:1:4\"\n"
                                         "[outputs]\nsummary = \"F.csv\"\ncompare = \"FC.csv\"\n";
    const RunResult fromFile = runProgram("run sweep.toml", dir, dir / "err.txt");
    ASSERT_EQ(fromFile.status, 0) << fromFile.err;
    EXPECT_EQ(readFile(dir / "F.csv"), readFile(dir / "S.csv"));
    EXPECT_EQ(readFile(dir / "FC.csv"), readFile(dir / "C.csv"));
    const RunResult compared = runProgram("compare S.csv", dir, dir / "err.txt");
    EXPECT_EQ(compared.status, 0);
    EXPECT_EQ(compared.out, readFile(dir / "C.csv"));
}

// The chart of an experiment run in slices is drawn at the merge from the
// runs' CSVs: byte for byte the chart one process draws, for a sweep and for
// a plain experiment. A run's CSV missing or not its complete run is refused
// before any file is replaced; a run that is not `ok` is left out, as one
// process leaves it out.
TEST_F(ExperimentRuns, MergedChartsAreTheOneProcessCharts)
{
    const fs::path err = dir / "err.txt";
    const std::string sweep = "--seeds 0..2 --ticks 600 --every 300 --quiet --jobs 2 "
                              "--vary pheromone.decay_interval=50,200";
    const RunResult whole = runProgram(sweep + " --csv-dir D --summary S.csv --plot G.svg", dir, err);
    ASSERT_EQ(whole.status, 0) << whole.err;
    // The slices write their CSVs elsewhere, so the merge reads theirs.
    for (int slice = 0; slice < 3; ++slice)
        ASSERT_EQ(runProgram(sweep + " --shard " + std::to_string(slice) + "/3 --csv-dir E --summary P" +
                                 std::to_string(slice) + ".csv",
                             dir, err)
                      .status,
                  0);
    const std::string mergeSweep = "merge --seeds 0..2 --plot M.svg --csv-dir E M.csv P2.csv P0.csv P1.csv";
    const RunResult merged = runProgram(mergeSweep, dir, err);
    ASSERT_EQ(merged.status, 0) << merged.err;
    const std::string chart = readFile(dir / "G.svg");
    EXPECT_EQ(readFile(dir / "M.svg"), chart);
    EXPECT_EQ(readFile(dir / "M.csv"), readFile(dir / "S.csv"));
    EXPECT_NE(chart.find(">Tessary colonies, 3 seeds \u00d7 2 cells<"), std::string::npos);
    EXPECT_NE(chart.find(">pheromone.decay_interval=200<"), std::string::npos);
    // What it was drawn from, as the merge knows it too: the program, the runs and the cells.
    EXPECT_NE(chart.find("<metadata>\nprogram: tessary-headless " + std::string(orvik::ProgramVersion::number()) +
                         "\nseeds: 0..2\nticks: 600\nevery: 300\nvary: pheromone.decay_interval=50,200\n"
                         "baseline: cell 0\n</metadata>\n"),
              std::string::npos)
        << chart;
    // However the merge writes the list.
    ASSERT_EQ(runProgram("merge --seeds 2,0..1 --plot M2.svg --csv-dir E M2.csv P2.csv P0.csv P1.csv", dir, err).status,
              0);
    EXPECT_EQ(readFile(dir / "M2.svg"), chart);

    const std::string plain = "--seeds 0..2 --ticks 600 --every 300 --quiet --jobs 2";
    ASSERT_EQ(runProgram(plain + " --csv-dir F --summary T.csv --plot H.svg", dir, err).status, 0);
    const RunResult mergedPlain = runProgram("merge --seeds 0..2 --plot N.svg --csv-dir F N.csv T.csv", dir, err);
    ASSERT_EQ(mergedPlain.status, 0) << mergedPlain.err;
    EXPECT_EQ(readFile(dir / "N.svg"), readFile(dir / "H.svg"));

    const fs::path csv = dir / "E" / "cell-1" / "seed-2.csv";
    const std::string rows = readFile(csv);
    struct Case
    {
        const char* what;
        std::string content; // of cell 1, seed 2's CSV; none when empty
        std::string err;
    };
    const std::string named = "tessary-headless: merge: cell 1, seed 2's CSV 'E/cell-1/seed-2.csv'";
    const Case refused[] = {
        {"missing", "", named + " is missing\n"},
        {"cut short", rows.substr(0, rows.find('\n', rows.find('\n') + 1) + 1),
         named + ": the CSV stops after 1 of 3 checkpoints\n"},
        {"a row too many", readFile(dir / "F" / "seed-2.csv") + rows.substr(rows.rfind('\n', rows.size() - 2) + 1),
         named + ": the CSV has a row for tick 600 where none was due\n"},
    };
    for (const Case& c : refused)
    {
        SCOPED_TRACE(c.what);
        fs::remove(csv);
        if (!c.content.empty())
            std::ofstream(csv) << c.content;
        for (const char* file : {"M.svg", "M.csv"})
            std::ofstream(dir / file) << "earlier\n";
        const std::vector<std::string> before = filesIn(dir);
        const RunResult run = runProgram(mergeSweep, dir, err);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(readFile(dir / "M.svg"), "earlier\n");
        EXPECT_EQ(readFile(dir / "M.csv"), "earlier\n");
        EXPECT_EQ(filesIn(dir), before);
    }

    // A chart or comparison that would replace the merged file, a part or a
    // CSV the chart is drawn from: refused before anything is written. A file
    // named like a run's CSV outside a cell-C folder is none of those.
    const std::string runCsv = rows;
    std::ofstream(csv) << runCsv;
    const std::string partBefore = readFile(dir / "P0.csv");
    fs::create_directories(dir / "E" / "cell-x");
    // The runs' CSVs also as the current folder holds them, for --csv-dir '.'.
    fs::create_directories(dir / "cell-1");
    std::ofstream(dir / "cell-1" / "seed-2.csv") << runCsv;
    struct Clash
    {
        std::string flag, path, says; // says nothing: the merge takes the path
        std::string csvDir = "E";
    };
    const Clash clashes[] = {
        {"--plot", "E/cell-1/seed-2.csv", "is a run's CSV in --csv-dir 'E'"},
        {"--plot", "./E/cell-0/../cell-1/seed-2.csv", "is a run's CSV in --csv-dir 'E'"},
        {"--plot", "cell-1/seed-2.csv", "is a run's CSV in --csv-dir '.'", "."},
        {"--compare", "cell-1/seed-2.csv", "is a run's CSV in --csv-dir '.'", "."},
        {"--plot", "P0.csv", "is also the part 'P0.csv'"},
        {"--compare", "E/cell-1/seed-2.csv", "is a run's CSV in --csv-dir 'E'"},
        {"--compare", "./P0.csv", "is also the part 'P0.csv'"},
        {"--compare", "M.csv", "is also the merged file"},
        {"--plot", "./M.csv", "is also the merged file"},
        {"--plot", "E/cell-x/seed-1.csv", ""},
        {"--compare", "E/cell-x/seed-1.csv", ""},
    };
    for (const Clash& c : clashes)
    {
        SCOPED_TRACE(c.flag + " " + c.path + " --csv-dir " + c.csvDir);
        fs::remove(dir / "M.csv");
        if (c.says.empty())
            fs::remove(dir / c.path);
        const RunResult run = runProgram(
            "merge --seeds 0..2 " + c.flag + " " + c.path + (c.flag == "--plot" ? "" : " --plot M.svg") +
                " --csv-dir " + c.csvDir + " M.csv P2.csv P0.csv P1.csv",
            dir, err);
        if (c.says.empty())
        {
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(readFile(dir / "M.csv"), readFile(dir / "S.csv"));
            EXPECT_FALSE(readFile(dir / c.path).empty());
            continue;
        }
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "tessary-headless: merge: " + c.flag + " '" + c.path + "' " + c.says + "\n");
        EXPECT_FALSE(fs::exists(dir / "M.csv"));
    }
    // Nor may the merged file replace a run's CSV that the chart is drawn from.
    for (const std::string merged : {"E/cell-1/seed-2.csv", "./E/cell-1/seed-2.csv"})
    {
        fs::remove(dir / "M.svg");
        const RunResult run =
            runProgram("merge --seeds 0..2 --plot M.svg --csv-dir E " + merged + " P2.csv P0.csv P1.csv", dir, err);
        EXPECT_EQ(run.status, 2) << merged;
        EXPECT_EQ(run.err, "tessary-headless: merge: the merged file '" + merged +
                               "' is a run's CSV in --csv-dir 'E'\n");
        EXPECT_FALSE(fs::exists(dir / "M.svg")) << merged;
    }
    EXPECT_EQ(readFile(dir / "cell-1" / "seed-2.csv"), runCsv);
    EXPECT_EQ(readFile(csv), runCsv);
    EXPECT_EQ(readFile(dir / "P0.csv"), partBefore);

    // The run is not `ok`: its CSV is not read, the run not drawn.
    fs::remove(csv);
    std::string part = readFile(dir / "P2.csv");
    const std::size_t row = part.find("\n1,200,2,ok,");
    ASSERT_NE(row, std::string::npos) << part;
    part.replace(row + 9, 2, "stopped");
    std::ofstream(dir / "P2.csv") << part;
    const RunResult notOk = runProgram(mergeSweep, dir, err);
    EXPECT_EQ(notOk.status, 1);
    EXPECT_EQ(notOk.err, "tessary-headless: merge: 1 row is not ok, in P2.csv\n");
    const std::string partial = readFile(dir / "M.svg");
    EXPECT_NE(partial.find(">Tessary colonies, 3 seeds \u00d7 2 cells (1 run incomplete, not drawn)<"),
              std::string::npos);
    EXPECT_EQ(partial.find(">pheromone.decay_interval=200 (none drawn)<"), std::string::npos);
}

// A merged chart is drawn from the runs' own CSVs only: one copied from
// another seed or cell is complete and well formed, and is refused by the
// figures its rows give; a study of one cell reads its own layout even when
// another study's CSVs share the folder, and is refused when both layouts
// hold its runs.
TEST_F(ExperimentRuns, MergedChartsTakeOnlyTheRunsOwnCsvs)
{
    const fs::path err = dir / "err.txt";
    const std::string runs = "--seeds 3..4 --ticks 600 --every 300 --quiet --jobs 2 ";
    struct Study
    {
        const char* folder;
        std::string options;
    };
    // One process's files of each: summary FOLDER.csv, chart FOLDER.svg.
    const Study studies[] = {{"A", ""},
                             {"B", "--vary ant.speed=3,4"},
                             {"C", "--set ant.speed=4"},
                             {"D", "--vary ant.speed=5"},
                             {"E", "--vary ant.speed=5"}};
    for (const Study& study : studies)
    {
        const std::string name = study.folder;
        ASSERT_EQ(runProgram(runs + study.options + " --csv-dir " + name + " --summary " + name + ".csv --plot " +
                                 name + ".svg",
                             dir, err)
                      .status,
                  0);
    }
    // C's folder gets another sweep's cell-0; D's, another one-cell study's
    // CSVs in the folder itself; E's, its own runs in the folder itself too.
    fs::copy(dir / "B" / "cell-0", dir / "C" / "cell-0");
    for (const char* seed : {"seed-3.csv", "seed-4.csv"})
    {
        fs::copy(dir / "C" / seed, dir / "D" / seed);
        fs::copy(dir / "E" / "cell-0" / seed, dir / "E" / seed);
    }
    const std::string seed3 = readFile(dir / "A" / "seed-3.csv");
    fs::copy(dir / "A" / "seed-4.csv", dir / "A" / "seed-3.csv", fs::copy_options::overwrite_existing);
    fs::copy(dir / "B" / "cell-0" / "seed-4.csv", dir / "B" / "cell-1" / "seed-4.csv",
             fs::copy_options::overwrite_existing);

    struct Case
    {
        const char* folder;
        std::string err; // none: the chart is the one-process chart
    };
    const Case cases[] = {
        {"A", "seed 3's CSV 'A/seed-3.csv' is not seed 3's run: its rows give piles 15 where the summary's line 2 "
              "has 14"},
        {"B", "cell 1, seed 4's CSV 'B/cell-1/seed-4.csv' is not seed 4's run: its rows give final_store 18 "
              "where the summary's line 5 has 31"},
        {"C", ""},
        {"D", ""},
        {"E", "both 'E/seed-3.csv' and 'E/cell-0/seed-3.csv' are seed 3's run, and so for every run: one cell with "
              "--set cannot be told from a sweep of one value; move the other study's CSVs out of 'E'"},
    };
    for (const Case& c : cases)
    {
        const std::string name = c.folder;
        SCOPED_TRACE(name);
        std::ofstream(dir / "M.svg") << "earlier\n";
        fs::remove(dir / "M.csv");
        const RunResult run =
            runProgram("merge --seeds 3..4 --plot M.svg --csv-dir " + name + " M.csv " + name + ".csv", dir, err);
        if (c.err.empty())
        {
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(readFile(dir / "M.svg"), readFile(dir / (name + ".svg")));
            continue;
        }
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "tessary-headless: merge: " + c.err + "\n");
        EXPECT_EQ(readFile(dir / "M.svg"), "earlier\n");
        EXPECT_FALSE(fs::exists(dir / "M.csv"));
    }
    EXPECT_NE(seed3, readFile(dir / "A" / "seed-3.csv"));
}

// The comparison and the chart set every cell against one baseline: the
// cell at the defaults unless one is asked for, whether the sweep runs in one
// process, is merged from its summary or is described by a file.
TEST_F(ExperimentRuns, TheComparisonAndTheChartTakeOneBaseline)
{
    const fs::path err = dir / "err.txt";
    const std::string sweep = "--seeds 0..1 --ticks 600 --every 300 --quiet --jobs 2 "
                              "--vary pheromone.decay_interval=50,100,200 --csv-dir D --summary S.csv";
    struct Case
    {
        std::string asked; // the --baseline given, or none
        std::uint64_t baseline;
        const char* value; // its decay interval
    };
    // 100 is the interval's default.
    const Case cases[] = {{"", 1, "100"}, {"0", 0, "50"}, {"2", 2, "200"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE("--baseline " + c.asked);
        const std::string baseline = c.asked.empty() ? "" : " --baseline " + c.asked;
        const RunResult whole = runProgram(sweep + baseline + " --compare C.csv --plot G.svg", dir, err);
        ASSERT_EQ(whole.status, 0) << whole.err;
        const std::vector<std::string> comparison = lines(readFile(dir / "C.csv"));
        ASSERT_EQ(comparison.size(), 1u + 3 * 11);
        const std::vector<std::string> header = split(comparison[0]);
        const std::size_t column =
            static_cast<std::size_t>(std::find(header.begin(), header.end(), "baseline") - header.begin());
        ASSERT_LT(column, header.size());
        for (std::size_t i = 1; i < comparison.size(); ++i)
        {
            const std::vector<std::string> row = split(comparison[i]);
            ASSERT_LT(column, row.size()) << comparison[i];
            const bool isBaseline = row[0] == std::to_string(c.baseline);
            EXPECT_EQ(row[column], isBaseline ? "" : std::to_string(c.baseline)) << comparison[i];
        }
        const std::string chart = readFile(dir / "G.svg");
        EXPECT_NE(chart.find(std::string(">median of the baseline, pheromone.decay_interval=") + c.value + "<"),
                  std::string::npos);
        EXPECT_NE(chart.find(std::string(">pheromone.decay_interval=") + c.value +
                             "</text>\n<text x=\"0\" y=\"-6.0\">(baseline)</text>"),
                  std::string::npos);
        EXPECT_EQ(chart.find("(baseline)"), chart.rfind("(baseline)"));

        const RunResult merged =
            runProgram("merge --seeds 0..1" + baseline + " --compare MC.csv --plot M.svg --csv-dir D M.csv S.csv",
                       dir, err);
        ASSERT_EQ(merged.status, 0) << merged.err;
        EXPECT_EQ(readFile(dir / "MC.csv"), readFile(dir / "C.csv"));
        EXPECT_EQ(readFile(dir / "M.svg"), chart);
        const RunResult compared = runProgram("compare S.csv" + baseline, dir, err);
        ASSERT_EQ(compared.status, 0) << compared.err;
        EXPECT_EQ(compared.out, readFile(dir / "C.csv"));

        std::ofstream(dir / "sweep.toml") << "seeds = \"0..1\"\nticks = 600\nevery = 300\nquiet = true\njobs = 2\n"
                                             "[vary]\npheromone.decay_interval = [50, 100, 200]\n"
                                             "[outputs]\ncsv_dir = \"F\"\ncompare = \"FC.csv\"\nplot = \"FG.svg\"\n" +
                                                 (c.asked.empty() ? "" : "baseline = " + c.asked + "\n");
        const RunResult fromFile = runProgram("run sweep.toml", dir, err);
        ASSERT_EQ(fromFile.status, 0) << fromFile.err;
        EXPECT_EQ(readFile(dir / "FC.csv"), readFile(dir / "C.csv"));
        EXPECT_EQ(readFile(dir / "FG.svg"), chart);
    }

    // A cell the merged summary does not have, refused before any file.
    const std::vector<std::string> before = filesIn(dir);
    const RunResult beyond =
        runProgram("merge --seeds 0..1 --baseline 3 --compare MC2.csv --plot M2.svg --csv-dir D M2.csv S.csv", dir, err);
    EXPECT_EQ(beyond.status, 2);
    EXPECT_EQ(beyond.err, "tessary-headless: merge: --baseline: the merged summary has no cell 3\n");
    EXPECT_EQ(filesIn(dir), before);
}

// The chart of each cell's paired differences from the baseline: one
// process's, its slices' merge and its experiment file's are one chart, its
// baseline the comparison's.
TEST_F(ExperimentRuns, DiffChartsOfASweepItsMergeAndItsFileAreOne)
{
    const fs::path err = dir / "err.txt";
    const std::string sweep = "--seeds 0..2 --ticks 600 --every 300 --quiet --jobs 2 "
                              "--vary pheromone.decay_interval=50,100,200";
    const RunResult whole = runProgram(sweep + " --csv-dir D --summary S.csv --plot-diff G.svg", dir, err);
    ASSERT_EQ(whole.status, 0) << whole.err;
    for (int slice = 0; slice < 2; ++slice)
        ASSERT_EQ(runProgram(sweep + " --shard " + std::to_string(slice) + "/2 --csv-dir E --summary P" +
                                 std::to_string(slice) + ".csv",
                             dir, err)
                      .status,
                  0);
    const RunResult merged =
        runProgram("merge --seeds 0..2 --plot-diff M.svg --csv-dir E M.csv P1.csv P0.csv", dir, err);
    ASSERT_EQ(merged.status, 0) << merged.err;
    const std::string chart = readFile(dir / "G.svg");
    EXPECT_EQ(readFile(dir / "M.svg"), chart);
    // Every parameter at its default: the interval of 100 is the baseline.
    EXPECT_NE(chart.find(">pheromone.decay_interval=50<"), std::string::npos);
    EXPECT_NE(chart.find(">pheromone.decay_interval=200<"), std::string::npos);
    EXPECT_NE(chart.find(">pheromone.decay_interval=100<"), std::string::npos);
    EXPECT_NE(chart.find(">(baseline)<"), std::string::npos);
    EXPECT_NE(chart.find(">from cell 1<"), std::string::npos);
    EXPECT_NE(chart.find("\nbaseline: cell 1\n</metadata>"), std::string::npos);

    std::ofstream(dir / "sweep.toml") << "seeds = \"0..2\"\nticks = 600\nevery = 300\nquiet = true\n"
                                         "[vary]\npheromone.decay_interval = [50, 100, 200]\n"
                                         "[outputs]\nplot_diff = \"F.svg\"\n";
    const RunResult fromFile = runProgram("run sweep.toml", dir, err);
    ASSERT_EQ(fromFile.status, 0) << fromFile.err;
    EXPECT_EQ(readFile(dir / "F.svg"), chart);
}

// What has no difference chart or would overwrite another output is refused
// before any run, one line and status 2, and nothing is written.
TEST_F(ExperimentRuns, DiffChartRefusalsWriteNothing)
{
    const fs::path err = dir / "err.txt";
    // A one-cell experiment and a sweep, each with its runs' CSVs, for the merges.
    ASSERT_EQ(runProgram("--seeds 0..1 --ticks 300 --quiet --csv-dir F --summary T.csv", dir, err).status, 0);
    ASSERT_EQ(runProgram("--seeds 0..1 --ticks 300 --quiet --vary hunger.interval=100,200 --csv-dir E --summary "
                         "S.csv",
                         dir, err)
                  .status,
              0);
    std::ofstream(dir / "one.toml") << "seeds = \"0..1\"\nticks = 300\n[outputs]\nplot_diff = \"z.svg\"\n";
    const std::string run = "--seeds 0..1 --ticks 300 --quiet ";
    const std::string sweep = run + "--vary hunger.interval=100,200 ";
    const std::string oneCell = "--plot-diff sets each cell of a sweep against its baseline, and this one has 1 "
                                "cell: it needs at least two (--vary NAME=V1,V2,...)";
    struct Case
    {
        std::string arguments, message;
    };
    const Case cases[] = {
        {run + "--plot-diff x.svg", oneCell + " (see --help)"},
        {run + "--vary hunger.interval=100 --plot-diff x.svg", oneCell + " (see --help)"},
        {"run one.toml", "run: one.toml:4: outputs.plot_diff: " + oneCell + " (see --help)"},
        {"merge --seeds 0..1 --plot-diff x.svg --csv-dir F M.csv T.csv", "merge: " + oneCell},
        {run + "--vary hunger.interval=1:1:25 --plot-diff x.svg",
         "--plot-diff draws a sweep of at most 24 cells, a panel each, and this one has 25: --compare C.csv sets "
         "every cell against the baseline (see --help)"},
        {sweep + "--plot-diff x.svg --plot-diff y.svg", "--plot-diff: At Most 1 required but received 2 (see --help)"},
        {"merge --seeds 0..1 --plot-diff x.svg --plot-diff y.svg --csv-dir E M.csv S.csv",
         "--plot-diff: At Most 1 required but received 2 (see --help)"},
        {sweep + "--plot-diff x.svg --plot ./x.svg", "--plot './x.svg' and --plot-diff 'x.svg' name the same file"},
        {sweep + "--plot-diff x.svg --summary x.svg", "--plot-diff 'x.svg' and --summary 'x.svg' name the same file"},
        {sweep + "--plot-diff x.svg --compare x.svg", "--plot-diff 'x.svg' and --compare 'x.svg' name the same file"},
        {sweep + "--plot-diff x.svg --effects x.svg", "--plot-diff 'x.svg' and --effects 'x.svg' name the same file"},
        {sweep + "--plot-diff D --csv-dir D", "--plot-diff 'D' is the CSV folder 'D'"},
        {sweep + "--plot-diff D/cell-1/seed-0.csv --csv-dir D",
         "--plot-diff 'D/cell-1/seed-0.csv' is cell 1, seed 0's CSV in --csv-dir 'D'"},
        {"--seed 1 --plot-diff x.svg", "--plot-diff requires --seeds (see --help)"},
        {"merge --seeds 0..1 --plot-diff x.svg M.csv S.csv",
         "merge --plot-diff needs --csv-dir D, the folder the parts' runs wrote their CSVs to (see --help)"},
        {"merge --seeds 0..1 --plot-diff x.svg --plot x.svg --csv-dir E M.csv S.csv",
         "merge: --plot 'x.svg' and --plot-diff 'x.svg' name the same file"},
        {"merge --seeds 0..1 --plot-diff x.svg --compare ./x.svg --csv-dir E M.csv S.csv",
         "merge: --compare './x.svg' and --plot-diff 'x.svg' name the same file"},
        {"merge --seeds 0..1 --plot-diff x.svg --effects ./x.svg --csv-dir E M.csv S.csv",
         "merge: --effects './x.svg' and --plot-diff 'x.svg' name the same file"},
        {"merge --seeds 0..1 --plot-diff M.csv --csv-dir E M.csv S.csv",
         "merge: --plot-diff 'M.csv' is also the merged file"},
        {"merge --seeds 0..1 --plot-diff S.csv --csv-dir E M.csv S.csv",
         "merge: --plot-diff 'S.csv' is also the part 'S.csv'"},
        {"merge --seeds 0..1 --plot-diff E/cell-0/seed-1.csv --csv-dir E M.csv S.csv",
         "merge: --plot-diff 'E/cell-0/seed-1.csv' is a run's CSV in --csv-dir 'E'"},
    };
    const std::vector<std::string> before = filesIn(dir);
    const std::string csv = readFile(dir / "E" / "cell-0" / "seed-1.csv");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.arguments);
        const RunResult refused = runProgram(c.arguments, dir, err);
        EXPECT_EQ(refused.status, 2);
        EXPECT_EQ(refused.err, "tessary-headless: " + c.message + "\n");
        EXPECT_EQ(filesIn(dir), before);
        EXPECT_FALSE(fs::exists(dir / "D"));
    }
    EXPECT_EQ(readFile(dir / "E" / "cell-0" / "seed-1.csv"), csv);
}

// A grid's main effects are one file whether the sweep writes them, its
// merge, compare or its experiment file: each parameter's values, every
// outcome, against the parameter's value in the baseline cell.
TEST_F(ExperimentRuns, TheMainEffectsAreOneFileWhereverTheyAreWritten)
{
    const fs::path err = dir / "err.txt";
    const std::string sweep = "--seeds 0..2 --ticks 600 --every 300 --quiet --jobs 3 "
                              "--vary pheromone.decay_interval=50,100 --vary hunger.interval=120,180,240 --summary S.csv";
    for (const std::string baseline : {"", "5"})
    {
        SCOPED_TRACE("--baseline " + baseline);
        const std::string asked = baseline.empty() ? "" : " --baseline " + baseline;
        const RunResult whole = runProgram(sweep + asked + " --compare C.csv --effects E.csv", dir, err);
        ASSERT_EQ(whole.status, 0) << whole.err;
        const std::vector<std::string> effects = lines(readFile(dir / "E.csv"));
        // Two values of one parameter and three of the other, 11 outcomes each.
        ASSERT_EQ(effects.size(), 1u + (2 + 3) * 11);
        const std::vector<std::string> header = split(effects[0]);
        EXPECT_EQ(std::vector<std::string>(header.begin(), header.begin() + 3),
                  (std::vector<std::string>{"parameter", "value", "outcome"}));
        const std::size_t column =
            static_cast<std::size_t>(std::find(header.begin(), header.end(), "baseline") - header.begin());
        ASSERT_LT(column, header.size());
        // Cell 4 holds both defaults (100, 180); cell 5 is 100 and 240.
        const std::map<std::string, std::string> baselineOf = {
            {"pheromone.decay_interval", "100"}, {"hunger.interval", baseline.empty() ? "180" : "240"}};
        for (std::size_t i = 1; i < effects.size(); ++i)
        {
            const std::vector<std::string> row = split(effects[i]);
            ASSERT_LT(column, row.size()) << effects[i];
            const std::string& expected = baselineOf.at(row[0]);
            EXPECT_EQ(row[column], row[1] == expected ? "" : expected) << effects[i];
        }

        const RunResult merged = runProgram("merge --seeds 0..2" + asked + " --effects ME.csv M.csv S.csv", dir, err);
        ASSERT_EQ(merged.status, 0) << merged.err;
        EXPECT_EQ(readFile(dir / "ME.csv"), readFile(dir / "E.csv"));
        const RunResult compared = runProgram("compare S.csv" + asked + " --effects CE.csv", dir, err);
        ASSERT_EQ(compared.status, 0) << compared.err;
        EXPECT_EQ(readFile(dir / "CE.csv"), readFile(dir / "E.csv"));
        EXPECT_EQ(compared.out, readFile(dir / "C.csv"));

        std::ofstream(dir / "sweep.toml") << "seeds = \"0..2\"\nticks = 600\nevery = 300\nquiet = true\njobs = 3\n"
                                             "[vary]\npheromone.decay_interval = [50, 100]\n"
                                             "hunger.interval = [120, 180, 240]\n"
                                             "[outputs]\neffects = \"FE.csv\"\n" +
                                                 (baseline.empty() ? "" : "baseline = " + baseline + "\n");
        const RunResult fromFile = runProgram("run sweep.toml", dir, err);
        ASSERT_EQ(fromFile.status, 0) << fromFile.err;
        EXPECT_EQ(readFile(dir / "FE.csv"), readFile(dir / "E.csv"));
    }
}

// A merged sweep of more cells than a chart has panels for is refused before
// any run's CSV is read or any file written, pointing to the comparison.
TEST_F(ExperimentRuns, AMergedSweepOfTooManyCellsGetsNoChart)
{
    const fs::path err = dir / "err.txt";
    const RunResult whole = runProgram("--seeds 0 --ticks 300 --quiet --vary pheromone.decay_interval=50,60,70,80,90 "
                                       "--vary hunger.interval=100,110,120,130,140 --csv-dir D --summary S.csv",
                                       dir, err);
    ASSERT_EQ(whole.status, 0) << whole.err;
    fs::remove_all(dir / "D");
    const RunResult merged = runProgram("merge --seeds 0 --plot M.svg --csv-dir D M.csv S.csv", dir, err);
    EXPECT_EQ(merged.status, 2);
    EXPECT_EQ(merged.err, "tessary-headless: merge: --plot draws a sweep of at most 24 cells, a panel each, and this "
                          "one has 25: --compare C.csv sets every cell against the baseline\n");
    EXPECT_FALSE(fs::exists(dir / "M.svg"));
    EXPECT_FALSE(fs::exists(dir / "M.csv"));
}
#endif

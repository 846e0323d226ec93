#include "support/ProgramRuns.hpp"
#include "support/ScratchDirectory.hpp"

#include <gtest/gtest.h>

#include <fstream>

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
        ASSERT_EQ(cells.size(), 17u);
        EXPECT_EQ(cells[7] + "," + cells[8], "2000,500");
        EXPECT_EQ(std::stoull(cells[16]), numbers(lines(single.out).back())[3]);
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
            EXPECT_EQ(rows[i].substr(rows[i].find(",6000,")), ",6000,3000,,,,,,,,") << rows[i];
        }
        else
            EXPECT_EQ(rows[i].rfind(seed + ",ok,", 0), 0u) << rows[i];
    }
    EXPECT_EQ(killedRows, 1);
    EXPECT_EQ(lines(afterKill.out).size(), 3u) << afterKill.out;

    const std::string summaryBefore = readFile(dir / "F");
    Launch stopped{with({"--seeds", "0..2"}), dir, dir / "err.txt", "", "seed 0:", SIGTERM, false};
    const RunResult afterStop = launch(stopped);
    EXPECT_EQ(afterStop.status, 143) << afterStop.err;
    EXPECT_EQ(afterStop.err, "tessary-headless: stopped by SIGTERM: the rows so far are in 'F.partial'\n");
    EXPECT_EQ(readFile(dir / "F"), summaryBefore); // left as it was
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
#endif

#include "support/ProgramRuns.hpp"
#include "support/ScratchDirectory.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using namespace orvik::runs;

#ifdef TESSARY_HEADLESS_PATH
namespace
{
// A scratch folder per test with the images linked in, removed afterwards.
class DesignRuns : public testing::Test
{
protected:
    void SetUp() override
    {
        const fs::path repo = fs::current_path();
        ASSERT_TRUE(fs::exists(repo / "res")) << "run the tests from the repository root";
        dir = orvik::fixtures::freshScratchDirectory("tessary-design-runs-");
        fs::create_directory_symlink(repo / "res", dir / "res");
    }
    void TearDown() override { fs::remove_all(dir); }

    RunResult run(const std::string& arguments) { return runProgram(arguments, dir, dir / "err.txt"); }

    fs::path dir;
};

// A design's cells are a sweep's: its slices merge into the one process's
// summary, comparison, chart and difference chart byte for byte; the summary records the
// design's seed and its points' values, and a design file of the same
// points runs the same cells.
TEST_F(DesignRuns, SlicesOfADesignMergeIntoTheOneProcessRun)
{
    const std::string design = "--seeds 1..2 --ticks 300 --every 100 --quiet --jobs 2 --set hunger.interval=150 "
                               "--range ant.speed=1:4 --range world.rocks.min=0:5 --design lhs:3";
    const RunResult whole =
        run(design + " --design-seed 9 --summary S.csv --compare C.csv --csv-dir D --plot G.svg --plot-diff GD.svg");
    ASSERT_EQ(whole.status, 0) << whole.err;
    const std::vector<std::string> rows = lines(readFile(dir / "S.csv"));
    ASSERT_EQ(rows.size(), 1u + 3 * 2);
    EXPECT_EQ(rows[0].rfind("cell,design_seed,hunger.interval,ant.speed,world.rocks.min,seed,status,", 0), 0u)
        << rows[0];
    EXPECT_EQ(rows[1].rfind("0,9,150,", 0), 0u) << rows[1];
    EXPECT_TRUE(fs::exists(dir / "D" / "cell-2" / "seed-2.csv"));

    for (int slice = 0; slice < 2; ++slice)
        ASSERT_EQ(run(design + " --design-seed 9 --shard " + std::to_string(slice) + "/2 --csv-dir E --summary P" +
                      std::to_string(slice) + ".csv")
                      .status,
                  0);
    // A design's chart is its sensitivity analysis's: the merge draws it given
    // the design. Its difference chart is drawn from the runs' CSVs.
    const RunResult merged = run("merge --seeds 1..2 --compare MC.csv --plot M.svg --sensitivity MS.csv "
                                 "--range ant.speed=1:4 --range world.rocks.min=0:5 --design lhs:3 --design-seed 9 "
                                 "--plot-diff MD.svg --csv-dir E "
                                 "M.csv P1.csv P0.csv");
    ASSERT_EQ(merged.status, 0) << merged.err;
    EXPECT_EQ(readFile(dir / "M.csv"), readFile(dir / "S.csv"));
    EXPECT_EQ(readFile(dir / "MC.csv"), readFile(dir / "C.csv"));
    EXPECT_EQ(readFile(dir / "M.svg"), readFile(dir / "G.svg"));
    EXPECT_NE(readFile(dir / "G.svg").find(">Partial rank correlations<"), std::string::npos);
    // A panel per point, as the sweep chart draws them.
    EXPECT_EQ(readFile(dir / "MD.svg"), readFile(dir / "GD.svg"));
    EXPECT_NE(readFile(dir / "GD.svg").find(">world.rocks.min=0 (baseline)<"), std::string::npos);
    EXPECT_EQ(run("compare S.csv").out, readFile(dir / "C.csv"));
    // Both charts name the design rather than list each point's values, the
    // merge's as the one process's (the charts are equal above).
    const std::string named = "set: hunger.interval=150\ndesign: lhs\ndesign_size: 3\ndesign_seed: 9\n"
                              "factor: ant.speed=1:4\nfactor: world.rocks.min=0:5\n";
    EXPECT_NE(readFile(dir / "GD.svg").find("\nseeds: 1..2\nticks: 300\nevery: 100\n" + named +
                                            "baseline: cell 0\n</metadata>"),
              std::string::npos)
        << readFile(dir / "GD.svg");
    EXPECT_NE(readFile(dir / "G.svg").find("\nseeds: 1..2\nticks: 300\nevery: 100\n" + named + "</metadata>"),
              std::string::npos);
    // The merge's difference chart needs the design to name, and the design must be the slices'.
    const std::string slices = " --plot-diff X.svg --csv-dir E X.csv P1.csv P0.csv";
    const std::string ranges = " --range ant.speed=1:4 --range world.rocks.min=0:5";
    const std::pair<std::string, std::string> refusedDesigns[] = {
        {"merge --seeds 1..2" + slices, "merge: --plot-diff: a design's chart names its design"},
        {"merge --seeds 1..2 --design lhs:3 --design-seed 10" + ranges + slices,
         "merge: the design's seed 10 is not the slices' design_seed 9"},
        {"merge --seeds 1..2 --design lhs:4 --design-seed 9" + ranges + slices,
         "merge: the design has 4 points where the merged summary has 3 cells"},
        {"merge --seeds 1..2 --design lhs:3 --design-seed 9 --range ant.speed=1:4 --range pheromone.mark=1:9" +
             slices,
         "merge: the design's factor pheromone.mark is no column of the merged summary"},
    };
    for (const auto& [arguments, refusal] : refusedDesigns)
    {
        const RunResult refused = run(arguments);
        EXPECT_EQ(refused.status, 2) << arguments;
        EXPECT_NE(refused.err.find(refusal), std::string::npos) << refused.err;
        EXPECT_FALSE(fs::exists(dir / "X.svg")) << arguments;
        EXPECT_FALSE(fs::exists(dir / "X.csv")) << arguments;
    }
    const RunResult plain = run("merge --seeds 1..2 --design lhs:3 --design-seed 9" + ranges +
                                 " --plot-diff X.svg --csv-dir E X.csv P1.csv P0.csv");
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(readFile(dir / "X.svg"), readFile(dir / "GD.svg"));

    // Without the analysis there is no chart one process would draw.
    const RunResult unanalysed = run("merge --seeds 1..2 --plot Y.svg --csv-dir E Y.csv P1.csv P0.csv");
    EXPECT_EQ(unanalysed.status, 2);
    EXPECT_NE(unanalysed.err.find("merge: --plot: a design's chart is its sensitivity analysis's"), std::string::npos)
        << unanalysed.err;
    EXPECT_FALSE(fs::exists(dir / "Y.svg"));
    EXPECT_FALSE(fs::exists(dir / "Y.csv"));

    // A slice of the design of another seed is no part of this one, even
    // where the points are the same (a Sobol sequence draws nothing).
    const std::string sobol = "--seeds 1..2 --ticks 300 --every 100 --quiet --range ant.speed=1:4 --design sobol:1";
    ASSERT_EQ(run(sobol + " --design-seed 9 --shard 0/2 --summary Q0.csv").status, 0);
    ASSERT_EQ(run(sobol + " --design-seed 10 --shard 1/2 --summary Q1.csv").status, 0);
    const RunResult mixed = run("merge --seeds 1..2 X.csv Q0.csv Q1.csv");
    EXPECT_EQ(mixed.status, 2);
    EXPECT_NE(mixed.err.find("they are not parts of the same design"), std::string::npos) << mixed.err;

    // The points as `design` writes them, run from the file: the same rows, no seed to record.
    ASSERT_EQ(run("design --range ant.speed=1:4 --range world.rocks.min=0:5 --design lhs:3 --design-seed 9 "
                  "--out points.csv")
                  .status,
              0);
    std::ofstream(dir / "design.toml") << "seeds = \"1..2\"\nticks = 300\nevery = 100\nquiet = true\n"
                                          "design_file = \"points.csv\"\n[set]\nhunger.interval = 150\n"
                                          "[outputs]\nsummary = \"F.csv\"\n";
    const RunResult fromFile = run("run design.toml");
    ASSERT_EQ(fromFile.status, 0) << fromFile.err;
    const std::vector<std::string> fileRows = lines(readFile(dir / "F.csv"));
    ASSERT_EQ(fileRows.size(), rows.size());
    for (std::size_t i = 1; i < rows.size(); ++i)
    {
        // Only the design's seed differs: unknown for a file.
        const std::size_t cell = rows[i].find(',');
        EXPECT_EQ(fileRows[i], rows[i].substr(0, cell) + ",," + rows[i].substr(rows[i].find(',', cell + 1) + 1));
    }
}
// `design` writes its file whole or not at all: a file it cannot open is a
// refusal before any work, a write that fails leaves the earlier file.
TEST_F(DesignRuns, TheDesignCommandWritesItsFileWholeOrNotAtAll)
{
    const RunResult written = runInProcess({"design", "--range", "ant.speed=1:4", "--design", "sobol:4", "--out",
                                            (dir / "d.csv").string()});
    ASSERT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(lines(readFile(dir / "d.csv")).size(), 1u + 4 * 3);
    const RunResult unopened = runInProcess({"design", "--range", "ant.speed=1:4", "--design", "sobol:4", "--out",
                                             (dir / "none" / "d.csv").string()});
    EXPECT_EQ(unopened.status, 2);
    EXPECT_EQ(unopened.err.rfind("tessary-headless: design: cannot write design file", 0), 0u) << unopened.err;
    const std::string before = readFile(dir / "d.csv");
    const RunResult cut = runProgram("design --range ant.speed=1:4 --range hunger.interval=1:9 --design lhs:1000 "
                                     "--out d.csv",
                                     dir, dir / "err.txt", "ulimit -f 8");
    EXPECT_EQ(cut.status, 1);
    EXPECT_EQ(cut.err, "tessary-headless: design: writing the design to 'd.csv' failed\n");
    EXPECT_EQ(readFile(dir / "d.csv"), before);
    EXPECT_EQ(filesIn(dir).size(), 3u) << "a temporary file is left"; // res, d.csv, err.txt
}
} // namespace
#endif

/*
 * Checks that an experiment design reaches the same parameter grid whether it comes from command
 * line options, an experiment file or a CSV of design points, and that designs which cannot run
 * are refused with an exact message. Option lists go through HeadlessOptions::parse, which fills a
 * variant of commands; experiment files go through ExperimentFileCommand::read, which fills an
 * ExperimentCommand directly. Both return a Problem that tests true when something was refused, so
 * the result is examined only after that check. The files involved live in a scratch directory
 * that the fixture makes before a test and removes after it.
 */
#include "experiment/DesignFile.hpp"
#include "headless/ExperimentFileCommand.hpp"
#include "headless/HeadlessCommand.hpp"
#include "headless/HeadlessOptions.hpp"
#include "support/ScratchDirectory.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

using namespace orvik;

namespace
{
namespace fs = std::filesystem;
using Args = std::vector<std::string>;

// Tests may reuse file names such as d.csv and e.toml because gtest builds a new fixture, and so a
// new directory, for each test.
class DesignOptions : public testing::Test
{
protected:
    void SetUp() override { dir = fixtures::freshScratchDirectory("tessary-design-options-"); }
    void TearDown() override { fs::remove_all(dir); }

    // Writing a name again replaces the earlier content. The stream is a temporary that closes at
    // the end of its statement, so the file is complete before its path is returned to be read.
    std::string write(const std::string& content, const std::string& name)
    {
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    fs::path dir;
};

// Each cell's values as the summary writes them.
std::vector<std::vector<std::string>> cellsOf(const ParameterGrid& grid)
{
    std::vector<std::vector<std::string>> cells;
    // Cells are visited in index order, so comparing two results also compares the order of the
    // cells, not just the set of points.
    for (std::uint64_t cell = 0; cell < grid.cells(); ++cell)
        cells.push_back(grid.values(cell));
    return cells;
}

TEST_F(DesignOptions, TheFileTheOptionsAndADesignFileGiveTheSameCells)
{
    // Two factors under morris:3:6 give 3 trajectories of 2 + 1 points, the 9 cells expected
    // below; hunger.interval is fixed and adds none.
    const Args options = {"--seeds",        "1..2",        "--set",         "hunger.interval=150",
                          "--range",        "ant.speed=1:4", "--range",     "world.rocks.min=0:5",
                          "--design",       "morris:3:6",  "--design-seed", "12"};
    HeadlessCommand typed;
    // This must stop the test on failure: std::get below throws if the variant does not hold an
    // ExperimentCommand.
    ASSERT_FALSE(HeadlessOptions::parse(options, typed));
    const ParameterGrid& grid = std::get<ExperimentCommand>(typed).plan.grid;
    EXPECT_EQ(grid.cells(), 9u);
    // The fixed parameter comes first, then the factors in the order their ranges were given.
    EXPECT_EQ(grid.columns(), (std::vector<std::string>{"hunger.interval", "ant.speed", "world.rocks.min"}));
    EXPECT_EQ(grid.designSeed(), std::optional<std::string>("12"));

    // Mixes the accepted spellings on purpose: a quoted and a bare dotted key, a range as an array
    // and as "LO:HI" text. The numbers 150 and 12 are TOML integers here, yet must end up as the
    // same text as the options give.
    const std::string file = write("seeds = \"1..2\"\n[set]\nhunger.interval = 150\n[range]\n\"ant.speed\" = [1, 4]\n"
                                   "world.rocks.min = \"0:5\"\n[design]\nmethod = \"morris\"\nsize = 3\nlevels = 6\n"
                                   "seed = 12\n",
                                   "e.toml");
    ExperimentCommand fromFile;
    const Problem problem = ExperimentFileCommand{file}.read(fromFile);
    ASSERT_FALSE(problem) << problem.reason();
    EXPECT_EQ(cellsOf(fromFile.plan.grid), cellsOf(grid));
    EXPECT_EQ(fromFile.plan.grid.designSeed(), grid.designSeed());

    // The same points written by `design` and read back: the same cells, without a seed to record.
    HeadlessCommand designing;
    const std::string points = (dir / "d.csv").string();
    ASSERT_FALSE(HeadlessOptions::parse({"design", "--range", "ant.speed=1:4", "--range", "world.rocks.min=0:5",
                                         "--design", "morris:3:6", "--design-seed", "12", "--out", points},
                                        designing));
    // The points must be on disk before the next parse, which reads the file that --design-file
    // names.
    ASSERT_FALSE(DesignFile::write(std::get<DesignCommand>(designing).design, points));
    HeadlessCommand fromPoints;
    // The design was made from the two ranges alone, so the fixed hunger.interval has to be given
    // again for the cells to match.
    ASSERT_FALSE(HeadlessOptions::parse(
        {"--seeds", "1..2", "--set", "hunger.interval=150", "--design-file", points}, fromPoints));
    const ParameterGrid& read = std::get<ExperimentCommand>(fromPoints).plan.grid;
    EXPECT_EQ(cellsOf(read), cellsOf(grid));
    EXPECT_EQ(read.designSeed(), std::optional<std::string>(""));
}

TEST_F(DesignOptions, RefusesDesignsThatCannotRun)
{
    // With world.rocks.max at 50, cell 0 (10) is fine and cell 1 (70) is not, so the refusal must
    // name cell 1. Setting the maximum to 80 makes the same file acceptable.
    const std::string points = write("cell,role,row,world.rocks.min\n0,LHS,0,10\n1,LHS,1,70\n", "d.csv");
    const std::string bad = write("cell,role,row,world.rocks.min\n0,LHS,0,ten\n", "bad.csv");
    struct Case
    {
        Args args;
        std::string reason;
    };
    // sobol:50000 with one factor makes 50000 x (1 + 2) = 150000 points, over the limit of 100000.
    // In the morris:2 case, floats near 3.5 are about 0.00000024 apart, so 3.5000002 rounds to the
    // next float above 3.5 and the two ends stay distinct.
    const Case cases[] = {
        {{"--seeds", "1", "--design", "lhs:3", "--range", "ant.speed=1:4", "--vary", "hunger.interval=1,2"},
         "--design and --vary do not go together: a design's points are its cells"},
        {{"--seeds", "1", "--design-file", points, "--vary", "hunger.interval=1,2"},
         "--design-file and --vary do not go together: a design's points are its cells"},
        {{"--seeds", "1", "--design", "lhs:3", "--range", "ant.speed=1:40"},
         "--range: ant.speed: '40' is not a number from 0.5 to 29.99"},
        {{"--seeds", "1", "--design", "lhs", "--range", "ant.speed=1:4"},
         "--design: 'lhs' is not lhs:N, sobol:N, morris:R or morris:R:P"},
        {{"--seeds", "1", "--design", "lhs:2", "--range", "ant.speed=1:4", "--design-seed", "x"},
         "--design-seed: needs a whole number from 0 to 18446744073709551615, got 'x'"},
        {{"--seeds", "1", "--design", "sobol:50000", "--range", "ant.speed=1:4"},
         "--design: the design has 150000 points, more than 100000, the most cells an experiment has"},
        {{"--seeds", "1", "--design", "lhs:3", "--range", "ant.speed=1:4", "--set", "ant.speed=2"},
         "--range: ant.speed is both set and a factor of the design"},
        // A point whose range of draws is upside down, named by the pair, before any run.
        {{"--seeds", "1", "--design-file", points},
         "--design-file: the design's cell 1: world.rocks.min (70) is more than world.rocks.max (50)"},
        {{"--seeds", "1", "--design-file", points, "--set", "world.rocks.max=80"}, ""},
        {{"--seeds", "1", "--design-file", bad},
         "--design-file: " + bad + ", line 2, column 4: world.rocks.min: 'ten' is not a whole number from 0 to 200"},
        // One float's step is range enough: each Morris step still moves.
        {{"--seeds", "1", "--design", "morris:2", "--range", "ant.speed=3.5:3.5000002"}, ""},
        {{"design", "--design", "lhs:0", "--range", "ant.speed=1:4", "--out", "d.csv"},
         "design: --design: 'lhs:0': N needs a whole number from 1 to 100000"},
    };
    for (const Case& c : cases)
    {
        HeadlessCommand command;
        const Problem problem = HeadlessOptions::parse(c.args, command);
        // The whole message is compared, so rewording one in the program means updating it here.
        // The last argument labels a failing case.
        EXPECT_EQ(problem.reason(), c.reason) << c.args.back();
    }
}

TEST_F(DesignOptions, AnExperimentFilesDesignIsRefusedAtItsLineAndKey)
{
    const std::string points = write("cell,role,row,world.rocks.min\n0,LHS,0,70\n", "d.csv");
    const std::string lhs = "seeds = 1\n[range]\nant.speed = [1, 4]\n[design]\nmethod = \"lhs\"\nsize = 3\n";
    struct Case
    {
        // The reason starts at the line number; the loop puts "run: " and the file's path in front
        // of it.
        std::string content, reason;
    };
    const Case cases[] = {
        {"seeds = 1\n[range]\nant.speed = [1, 4, 5]\n[design]\nmethod = \"lhs\"\nsize = 3\n",
         ":3: range.ant.speed: needs [LO, HI] or \"LO:HI\", got an array of 3"},
        {"seeds = 1\n[range]\nant.speed = \"1:2:3\"\n[design]\nmethod = \"lhs\"\nsize = 3\n",
         ":3: range.ant.speed: needs [LO, HI] or \"LO:HI\", got \"1:2:3\""},
        {"seeds = 1\n[range]\nant.speed = [4, 1]\n[design]\nmethod = \"lhs\"\nsize = 3\n",
         ":3: range.ant.speed: ant.speed: '4:1' needs LO below HI, as the model holds them"},
        {"seeds = 1\n[range]\nant.speed = [1, 40]\n", ":3: range.ant.speed: ant.speed: '40' is not a number from 0.5 to 29.99"},
        {"seeds = 1\n[range]\nant.speed = [1, 4]\n", ":2: range: the factors need a design: --design lhs:N, sobol:N or morris:R"},
        {lhs + "levels = 4\n", ":7: design.levels: a Morris design's alone"},
        {lhs + "seed = -2\n", ":7: design.seed: needs a whole number from 0, got -2"},
        {lhs + "seed = \"x\"\n", ":7: design.seed: needs a whole number from 0 to 18446744073709551615, got 'x'"},
        {lhs + "shape = 1\n", ":7: design.shape: unknown key (known: method, size, levels, seed)"},
        {"seeds = 1\n[range]\nant.speed = [1, 4]\n[design]\nmethod = \"grid\"\nsize = 3\n",
         ":5: design.method: needs \"lhs\", \"sobol\" or \"morris\""},
        {"seeds = 1\n[range]\nant.speed = [1, 4]\n[design]\nmethod = \"lhs\"\n",
         ":4: design: needs its size (N points, N base rows or R trajectories)"},
        {"seeds = 1\n[range]\nant.speed = [1, 4]\n[design]\nmethod = \"lhs\"\nsize = 0\n",
         ":4: design: 'lhs:0': N needs a whole number from 1 to 100000"},
        {lhs + "[vary]\nhunger.interval = [1, 2]\n", ":8: vary.hunger.interval: --design and --vary do not go together: "
                                                      "a design's points are its cells"},
        {"seeds = 1\ndesign_file = \"" + points + "\"\n",
         ":2: design_file: the design's cell 0: world.rocks.min (70) is more than world.rocks.max (50)"},
        {"seeds = 1\ndesign_file = \"" + points + "\"\n[design]\nmethod = \"lhs\"\nsize = 1\n",
         ":2: design_file: --design-file is a design made elsewhere: it goes without --range, --design and "
         "--design-seed"},
    };
    for (const Case& c : cases)
    {
        // Each case overwrites the same e.toml, so it has to be read before the next one is
        // written.
        const std::string path = write(c.content, "e.toml");
        ExperimentCommand experiment;
        const Problem problem = ExperimentFileCommand{path}.read(experiment);
        EXPECT_EQ(problem.reason(), "run: " + path + c.reason) << c.content;
    }
}
} // namespace

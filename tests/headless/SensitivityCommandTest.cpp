/*
 * Runs the `sensitivity` command, and the experiment and `merge` options that produce the same
 * table, against outcomes whose answers are known beforehand. The first tests share one path: the
 * fixture generates a design and writes it to disk, evaluates a formula at each of its points to
 * make a runs file, and hands both files to the command, whose CSV is parsed back into figures.
 * The later ones check refusals by status and message, and check that an experiment, its merged
 * slices and the separate command agree on one table. The design file has to exist before the
 * command reads it, and cell numbers are what tie a run to its point.
 */
#include "experiment/Design.hpp"
#include "experiment/DesignFile.hpp"
#include "experiment/DesignRequest.hpp"
#include "support/ProgramRuns.hpp"
#include "support/ScratchDirectory.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace orvik;
using namespace orvik::runs;

namespace
{
namespace fs = std::filesystem;
// Half the width of the Ishigami function's domain; the indices quoted in that test hold for
// inputs on [-pi, pi] only.
constexpr double pi = 3.14159265358979323846;

// Wide integer parameters: a point's value rounds to a whole number, a
// millionth of its range, which no index here can see.
const char* const factorRanges[] = {"pheromone.decay_interval=1:1000000", "pheromone.mark=1:1000000",
                                    "hunger.interval=1:1000000", "hill.spawn_interval=1:1000000",
                                    "hill.spawn_share_divisor=1:1000000"};

// Gives each test its own directory, so the fixed names design.csv and runs.csv can't collide
// between tests. The helpers leave their files there for the command to find by path.
class SensitivityCommandFiles : public testing::Test
{
protected:
    void SetUp() override { dir = fixtures::freshScratchDirectory("tessary-sensitivity-"); }
    // Runs after a failed ASSERT too, so an early return from a test body still clears the
    // directory.
    void TearDown() override { fs::remove_all(dir); }

    // Makes the design as the program does, writes its file, reads it back.
    Design writeDesign(const std::string& method, std::size_t factors)
    {
        // The request reports problems as text, with an empty string for success. These checks are
        // EXPECT and not ASSERT because gtest's fatal assertions can't be used in a function that
        // returns a value; after a failure the helper carries on.
        DesignRequest request;
        // Factor i is factorRanges[i], so a point's values come in that order: u[0] in the tests'
        // formulas is pheromone.decay_interval, u[1] pheromone.mark. At most five factors can be
        // asked for.
        for (std::size_t i = 0; i < factors; ++i)
            EXPECT_EQ(request.range(factorRanges[i]), "");
        EXPECT_EQ(request.method(method), "");
        EXPECT_EQ(request.check(), "");
        Design made;
        EXPECT_EQ(request.generate(made), "");
        EXPECT_FALSE(DesignFile::write(made, designPath().string()));
        // The caller gets the design as read from the file, so the outcomes are computed from the
        // very values the command will read, including any rounding the file brings.
        Design read;
        EXPECT_FALSE(DesignFile::read(designPath().string(), read));
        return read;
    }

    // One ok row per point of `f` of its values on the unit scale, and a failed row besides.
    void writeRuns(const Design& design, const std::function<double(const std::vector<double>&)>& f)
    {
        // The stream closes, and so flushes, when the function returns; the command must not be
        // started before that.
        std::ofstream out(runsPath());
        // Seventeen significant digits carry a double through text unchanged, so the analysis sees
        // the function's own values.
        out.precision(17);
        out << "cell,seed,status,y\n";
        for (const Design::Point& point : design.points)
        {
            // Undoes the 1:1000000 range: 1 gives 0, 1000000 gives 1, and 250001 gives 250000 /
            // 999999, about 0.25. A factor with another range would need another scale here.
            std::vector<double> unit;
            for (double value : point.values)
                unit.push_back((value - 1) / 999999);
            // The failed row's 1e300 would swamp any mean or variance it entered, so the known
            // indices come out only if rows that aren't ok are left out. It shares the cell and
            // differs in seed.
            out << point.cell << ",0,ok," << f(unit) << '\n' << point.cell << ",1,failed,1e300\n";
        }
    }

    fs::path designPath() const { return dir / "design.csv"; }
    fs::path runsPath() const { return dir / "runs.csv"; }

    // Set by SetUp before the test body runs; both path helpers and the tests' own output names
    // build on it.
    fs::path dir;
};

// One index's estimate with the ends of its 95% interval. A figure left empty in the CSV is held
// as NaN, not as 0.
struct Row
{
    double value = 0, low = 0, high = 0;
};

// parameter + "/" + index to its figures, of one outcome's rows.
std::map<std::string, Row> rowsOf(const std::string& csv)
{
    // The outcome's name isn't part of the key, so a table of two outcomes would have the later
    // rows replace the earlier. The runs written by the fixture have the single outcome y.
    std::map<std::string, Row> rows;
    std::istringstream in(csv);
    std::string line;
    // Takes the header off before the loop, where its column titles would reach stod and throw.
    std::getline(in, line);
    EXPECT_EQ(line, "outcome,parameter,method,index,value,ci95_low,ci95_high");
    while (std::getline(in, line))
    {
        std::vector<std::string> fields;
        std::istringstream parts(line);
        for (std::string field; std::getline(parts, field, ',');)
            fields.push_back(field);
        // getline yields no field after a final comma: a row ending in "0.2,," splits into six
        // fields, not seven. Padding to seven makes the last index valid and reads the lost field
        // as empty.
        fields.resize(7);
        // A comparison with NaN is false, so a bound that is missing fails the EXPECT that reads
        // it, where a 0 might pass.
        const auto number = [](const std::string& text) { return text.empty() ? NAN : std::stod(text); };
        // Columns 1 and 3 are parameter and index, giving keys such as "pheromone.mark/ST";
        // columns 4 to 6 are the figures.
        rows[fields[1] + "/" + fields[3]] = {number(fields[4]), number(fields[5]), number(fields[6])};
    }
    return rows;
}
} // namespace

// Checks the Sobol estimates against an outcome whose exact indices are known. x3 has no effect
// alone and acts only through x1, which is what separates ST from S1: for x1, 0.3139 + 0.2437 =
// 0.5576.
TEST_F(SensitivityCommandFiles, IshigamiOnTheProgramsSobolDesign)
{
    // f = sin x1 + 7 sin² x2 + 0.1 x3⁴ sin x1, each x uniform on [-pi, pi]:
    // S1 = 0.3139, 0.4424, 0; ST = 0.5576, 0.4424, 0.2437.
    const Design design = writeDesign("sobol:1024", 3);
    writeRuns(design, [](const std::vector<double>& u) {
        // Stretches the unit scale to the function's domain: 0 gives -pi, 0.5 gives 0, 1 gives pi.
        const double x1 = -pi + 2 * pi * u[0], x2 = -pi + 2 * pi * u[1], x3 = -pi + 2 * pi * u[2];
        return std::sin(x1) + 7 * std::sin(x2) * std::sin(x2) + 0.1 * std::pow(x3, 4) * std::sin(x1);
    });
    const fs::path chart = dir / "s.svg";
    const RunResult result = runInProcess(
        {"sensitivity", runsPath().string(), "--design-file", designPath().string(), "--plot", chart.string()});
    // Fatal, since without a table the lookups below would throw and hide the command's own
    // message.
    ASSERT_EQ(result.status, 0) << result.err;
    const std::map<std::string, Row> rows = rowsOf(result.out);
    const std::vector<std::string> names = {"pheromone.decay_interval", "pheromone.mark", "hunger.interval"};
    // The chart's factors go by ST, largest first.
    const std::string svg = readFile(chart);
    // The angle brackets match a name only as the whole text of an SVG element, and its position
    // in the file stands for its place in the chart. The expected order follows from ST: 0.5576,
    // 0.4424, 0.2437.
    EXPECT_LT(svg.find(">" + names[0] + "<"), svg.find(">" + names[1] + "<"));
    EXPECT_LT(svg.find(">" + names[1] + "<"), svg.find(">" + names[2] + "<"));
    // x2 enters by a term of its own, with no interaction, so its S1 and ST are the same 0.4424.
    // The 0 for x3 means that its S1 interval has to reach down to 0 or below.
    const double first[] = {0.3139, 0.4424, 0}, total[] = {0.5576, 0.4424, 0.2437};
    for (std::size_t i = 0; i < 3; ++i)
        for (const auto& [index, known] : {std::pair{"S1", first[i]}, std::pair{"ST", total[i]}})
        {
            // at() throws on a missing key, so an index left out of the table fails the test
            // instead of reading as zeros.
            const Row& row = rows.at(names[i] + "/" + index);
            // The known value has to lie within the interval; the estimate itself is only printed,
            // since sampling moves it a little.
            EXPECT_LE(row.low, known) << names[i] << " " << index << " " << row.value;
            EXPECT_GE(row.high, known) << names[i] << " " << index << " " << row.value;
            // An interval that says something: narrower than the index's own range.
            EXPECT_LT(row.high - row.low, 0.25) << names[i] << " " << index;
        }
}

// Ranks factors whose influence is set by a coefficient. Factor i's term runs from a / (1 + a) to
// (2 + a) / (1 + a), a span of 2 / (1 + a): 0 to 2 for a = 0, but only 0.99 to 1.01 for a = 99.
TEST_F(SensitivityCommandFiles, MorrisRanksTheGFunctionsFactorsByTheirCoefficients)
{
    // Sobol's g = prod (|4x - 2| + a_i) / (1 + a_i): the smaller a_i, the more
    // the factor matters, so mu* falls as a rises.
    const double a[] = {0, 1, 4.5, 9, 99};
    const Design design = writeDesign("morris:40:4", 5);
    writeRuns(design, [&](const std::vector<double>& u) {
        // The terms are multiplied, so the product has to start from 1.
        double g = 1;
        for (std::size_t i = 0; i < 5; ++i)
            g *= (std::fabs(4 * u[i] - 2) + a[i]) / (1 + a[i]);
        return g;
    });
    const RunResult result = runInProcess({"sensitivity", runsPath().string(), "--design-file",
                                           designPath().string(), "--bootstrap", "200"});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::map<std::string, Row> rows = rowsOf(result.out);
    // Four comparisons of neighbours settle the order of all five factors. The row's key is the
    // range's text up to its '=', so "pheromone.mark=1:1000000" is looked up as
    // "pheromone.mark/mu_star". Only the estimates are compared, not their intervals.
    for (std::size_t i = 0; i + 1 < 5; ++i)
        EXPECT_GT(rows.at(std::string(factorRanges[i]).substr(0, std::string(factorRanges[i]).find('=')) + "/mu_star").value,
                  rows.at(std::string(factorRanges[i + 1]).substr(0, std::string(factorRanges[i + 1]).find('=')) +
                          "/mu_star")
                      .value)
            << "a = " << a[i] << " against " << a[i + 1];
}

TEST_F(SensitivityCommandFiles, LatinHypercubeRanksAMonotoneOutcome)
{
    // y rises with x1 steeply, falls with x2 gently, ignores x3: PRCC near 1,
    // clearly below 0, and not told from 0.
    const Design design = writeDesign("lhs:200", 3);
    // exp(4u) climbs from 1 to about 54.6 while the second term moves y by 1 at most. PRCC works
    // on ranks, so the curve's bend doesn't lower it as it would a plain correlation.
    writeRuns(design, [](const std::vector<double>& u) { return std::exp(4 * u[0]) - u[1] + 0.0 * u[2]; });
    const fs::path out = dir / "s.csv", plot = dir / "s.svg";
    const RunResult result = runInProcess({"sensitivity", runsPath().string(), "--design-file", designPath().string(),
                                           "--out", out.string(), "--plot", plot.string()});
    ASSERT_EQ(result.status, 0) << result.err;
    // With --out the table goes to the file alone, and standard output stays empty.
    EXPECT_EQ(result.out, "");
    const std::map<std::string, Row> rows = rowsOf(readFile(out));
    EXPECT_GT(rows.at("pheromone.decay_interval/PRCC").value, 0.99);
    // Tests the interval's upper end, so the whole interval must be negative and not just the
    // estimate.
    EXPECT_LT(rows.at("pheromone.mark/PRCC").high, 0);
    EXPECT_LT(rows.at("pheromone.decay_interval/p_value").value, 1e-6);
    // The p-value of a factor without effect can land anywhere from 0 to 1, so the bound is kept
    // low and rules out only a strong false finding.
    EXPECT_GT(rows.at("hunger.interval/p_value").value, 0.001);
    // The chart's bars go by |PRCC|: the steep factor first, the ignored one last.
    const std::string svg = readFile(plot);
    // pheromone.mark's PRCC is negative, so a chart sorted by signed value would put it after the
    // ignored factor; this order needs the absolute value.
    EXPECT_LT(svg.find(">pheromone.decay_interval<"), svg.find(">pheromone.mark<"));
    EXPECT_LT(svg.find(">pheromone.mark<"), svg.find(">hunger.interval<"));
}

TEST_F(SensitivityCommandFiles, Refusals)
{
    // Four rows and two factors make 4 * (2 + 2) = 16 cells, the count both runs files below are
    // written for. Only the file on disk is needed, so the returned design is dropped.
    writeDesign("sobol:4", 2);
    {
        // The inner block closes the stream, so the rows are on disk before the command runs.
        // There is no seed column here, and the accepted run further down shows that none is
        // needed.
        std::ofstream runs(runsPath());
        runs << "cell,status,y\n";
        for (int cell = 0; cell < 16; ++cell)
            runs << cell << ",ok," << cell % 3 << '\n';
    }
    const std::string runs = runsPath().string(), design = designPath().string();
    struct Case
    {
        // Appended to a command line that is complete without them, so the refusal comes from
        // these options alone.
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    // Two entries are one step outside their bounds, 100001 and 1. `--levels 1` is refused for its
    // value although the design is Sobol, so the number is judged before the design's kind. The
    // "a" and "./a" pair differs as text but names one file, so comparing strings wouldn't catch
    // it.
    const std::vector<Case> cases = {
        {{"--levels", "4"}, 2, "sensitivity: --levels is a Morris design's; '" + design + "' is a Sobol design"},
        {{"--out", runs}, 2, "sensitivity: --out '" + runs + "' is the runs' file"},
        {{"--plot", design}, 2, "sensitivity: --plot '" + design + "' is the design file"},
        {{"--out", (dir / "a").string(), "--plot", (dir / "./a").string()}, 2, "sensitivity: --out and --plot name one file"},
        {{"--outcome", "y", "--outcome", "y"}, 2, "sensitivity: --outcome y is named twice"},
        {{"--outcome", "z"}, 2, "sensitivity: " + runs + " has no outcome 'z' among its columns"},
        {{"--bootstrap", "100001"}, 2, "--bootstrap: needs a whole number from 0 to 100000, got '100001'"},
        {{"--levels", "1"}, 2, "--levels: needs a whole number from 2 to 1000, got '1'"},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> args = {"sensitivity", runs, "--design-file", design};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const RunResult result = runInProcess(args);
        EXPECT_EQ(result.status, c.status) << c.err;
        // Looks for the message within the error text, so a prefix such as the program's name
        // doesn't matter.
        EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "");
    }
    // An outcome named before the runs' file takes one value, not the file too.
    const RunResult first = runInProcess({"sensitivity", "--outcome", "y", runs, "--design-file", design});
    EXPECT_EQ(first.status, 0) << first.err;
    const RunResult missingRuns = runInProcess({"sensitivity", (dir / "none.csv").string(), "--design-file", design});
    // Status 2 goes with a command that can't be carried out as given, a missing input included;
    // the gaps in the data below give 1.
    EXPECT_EQ(missingRuns.status, 2);
    EXPECT_NE(missingRuns.err.find("none.csv' is missing"), std::string::npos) << missingRuns.err;
    const RunResult missingDesign = runInProcess({"sensitivity", runs, "--design-file", (dir / "none.csv").string()});
    EXPECT_EQ(missingDesign.status, 2);
    EXPECT_NE(missingDesign.err.find("none.csv"), std::string::npos) << missingDesign.err;

    // A point without an ok run: one line each, status 1, nothing written.
    {
        // Replaces the earlier runs file under the same name. Cells 5 and 9 keep their rows but
        // with status failed, so a row's presence alone doesn't count as a run.
        std::ofstream short2(runsPath());
        short2 << "cell,status,y\n";
        for (int cell = 0; cell < 16; ++cell)
            short2 << cell << "," << (cell == 5 || cell == 9 ? "failed" : "ok") << ",1\n";
    }
    const fs::path out = dir / "s.csv";
    const RunResult gaps = runInProcess({"sensitivity", runs, "--design-file", design, "--out", out.string()});
    EXPECT_EQ(gaps.status, 1);
    // Compared whole, which fixes both the wording and the order by cell. Blocks are four cells
    // long and rows count from 0: cell 5 = 4 + 1 is row 1 of the second block, B, and cell 9 = 8 +
    // 1 is row 1 of the third, AB1.
    EXPECT_EQ(gaps.err, "tessary-headless: sensitivity: cell 5 (B, row 1) has no ok run in " + runs + "\n" +
                            "tessary-headless: sensitivity: cell 9 (AB1, row 1) has no ok run in " + runs + "\n");
    EXPECT_FALSE(fs::exists(out));
}

// Checks that four ways to the table agree byte for byte: with the experiment, by the separate
// command, and by merging slices with either form of the design. That holds only while equal
// arguments give an equal design, equal runs and equal interval figures.
TEST_F(SensitivityCommandFiles, AnExperimentAndItsMergeAnalyseTheirSummary)
{
    // Four Morris trajectories of two factors, two seeds each, short runs.
    const std::string designArgs = "--design morris:4:4 --range hunger.interval=100:300 --range ant.speed=2:5";
    // Four trajectories of two factors have 4 * (2 + 1) = 12 points, which two seeds make 24 runs.
    const fs::path summary = dir / "summary.csv", table = dir / "s.csv", chart = dir / "s.svg";
    // runProgram takes its arguments as one string, so a path needs quotes to stay one argument;
    // runInProcess takes a list and needs none.
    const auto quoted = [](const fs::path& path) { return "'" + path.string() + "'"; };
    const RunResult whole = runProgram("--seeds 0..1 --ticks 400 --jobs 2 --quiet " + designArgs + " --summary " +
                                           quoted(summary) + " --sensitivity " + quoted(table) + " --plot " +
                                           quoted(chart),
                                       fs::current_path(), dir / "err.txt");
    ASSERT_EQ(whole.status, 0) << whole.err;
    // The table is the one `sensitivity` makes of the summary and the design.
    const RunResult designed = runInProcess({"design", "--design", "morris:4:4", "--range", "hunger.interval=100:300",
                                             "--range", "ant.speed=2:5", "--out", designPath().string()});
    ASSERT_EQ(designed.status, 0) << designed.err;
    const RunResult alone = runInProcess({"sensitivity", summary.string(), "--design-file", designPath().string()});
    ASSERT_EQ(alone.status, 0) << alone.err;
    EXPECT_EQ(readFile(table), alone.out);
    EXPECT_NE(readFile(table).find("peak_live,ant.speed,morris,mu_star,"), std::string::npos);
    // The design's chart is the analysis's, not a panel per cell.
    EXPECT_NE(readFile(chart).find(">Morris screening<"), std::string::npos);

    // In two slices of the design file, merged: the same table again.
    for (const char* shard : {"0/2", "1/2"})
        ASSERT_EQ(runProgram(std::string("--seeds 0..1 --ticks 400 --quiet --shard ") + shard + " --design-file " +
                                 quoted(designPath()) + " --summary " + quoted(dir / ("part" + std::string(1, shard[0]) + ".csv")),
                             fs::current_path(), dir / "err.txt")
                      .status,
                  0);
    const fs::path merged = dir / "merged.csv", mergedTable = dir / "ms.csv";
    // The first plain argument is the file merge writes and the rest are the parts it reads, so
    // merged has to stay ahead of them.
    const RunResult merge = runInProcess({"merge", "--seeds", "0..1", "--sensitivity", mergedTable.string(),
                                          "--design-file", designPath().string(), merged.string(),
                                          (dir / "part0.csv").string(), (dir / "part1.csv").string()});
    ASSERT_EQ(merge.status, 0) << merge.err;
    EXPECT_EQ(readFile(mergedTable), readFile(table));
    // Or with the slices' own --design and --range, the design made again.
    const RunResult again = runInProcess({"merge", "--seeds", "0..1", "--sensitivity", mergedTable.string(), "--design",
                                          "morris:4:4", "--range", "hunger.interval=100:300", "--range",
                                          "ant.speed=2:5", merged.string(), (dir / "part0.csv").string(),
                                          (dir / "part1.csv").string()});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(readFile(mergedTable), readFile(table));
}

TEST_F(SensitivityCommandFiles, ExperimentAndMergeRefusals)
{
    // Has no status field, as each of these refusals is expected to end with 2.
    struct Case
    {
        std::vector<std::string> args;
        std::string err;
    };
    const std::string s = (dir / "s.csv").string(), sum = (dir / "sum.csv").string();
    // The path that cell 3's seed 0 gets under --csv-dir. lhs:4 has cells 0 to 3, so this is one
    // the run would write; a cell beyond them would be no clash.
    const std::string csvDir = (dir / "D").string(), runCsv = (dir / "D" / "cell-3" / "seed-0.csv").string();
    const std::vector<std::string> design = {"--design", "lhs:4", "--range", "hunger.interval=100:300"};
    // Takes its list by value and returns it with the design's options added. The first case goes
    // without it, because having no design is what it tests.
    const auto with = [&](std::vector<std::string> args) {
        args.insert(args.end(), design.begin(), design.end());
        return args;
    };
    // Nothing creates s or sum, not even where they are given as --design-file or as a part, so
    // the messages about clashing names have to come from the arguments and not from reading the
    // files. Each case should break just the rule whose message it expects.
    const std::vector<Case> cases = {
        {{"--seeds", "0", "--summary", sum, "--sensitivity", s}, "--sensitivity: needs a design's runs"},
        {with({"--seeds", "0", "--sensitivity", s}), "--sensitivity: a design's sensitivity is read from the summary"},
        {with({"--seeds", "0", "--plot", s}), "--plot: a design's sensitivity is read from the summary"},
        {with({"--seeds", "0..1", "--shard", "0/2", "--summary", sum, "--sensitivity", s}),
         "--sensitivity: a slice runs part of the design's points"},
        // The table is checked against every other output of the run, as they are against each other.
        {with({"--seeds", "0", "--summary", sum, "--sensitivity", sum}),
         "--summary '" + sum + "' and --sensitivity '" + sum + "' name the same file"},
        {with({"--seeds", "0", "--summary", sum, "--sensitivity", s, "--plot", s}),
         "--plot '" + s + "' and --sensitivity '" + s + "' name the same file"},
        {with({"--seeds", "0", "--summary", sum, "--sensitivity", s, "--plot-diff", s}),
         "--plot-diff '" + s + "' and --sensitivity '" + s + "' name the same file"},
        {with({"--seeds", "0", "--summary", sum, "--csv-dir", csvDir, "--sensitivity", csvDir}),
         "--sensitivity '" + csvDir + "' is the CSV folder '" + csvDir + "'"},
        {with({"--seeds", "0", "--summary", sum, "--csv-dir", csvDir, "--sensitivity", runCsv}),
         "--sensitivity '" + runCsv + "' is cell 3, seed 0's CSV in --csv-dir '" + csvDir + "'"},
        {{"merge", "--seeds", "0", "--sensitivity", s, "m.csv", "p.csv"}, "merge --sensitivity needs the design the slices ran"},
        {{"merge", "--seeds", "0", "--design-file", s, "m.csv", "p.csv"}, "merge --design-file, --design and --range are read for --sensitivity and --plot-diff alone"},
        {{"merge", "--seeds", "0", "--sensitivity", s, "--design-file", sum, "--design", "lhs:4", "--range",
          "hunger.interval=100:300", "m.csv", "p.csv"},
         "merge --sensitivity needs the design the slices ran: --design-file D.csv, or their --design and --range, not both"},
        {{"merge", "--seeds", "0", "--sensitivity", s, "--design", "lhs:4", "m.csv", "p.csv"},
         "merge: --design: a design needs its factors"},
        {{"merge", "--seeds", "0", "--sensitivity", s, "--design-file", sum, "--plot", "g.svg", "--csv-dir", "D",
          "m.csv", "p.csv"},
         "merge --plot with --sensitivity draws the indices, as a design's experiment does, and reads no --csv-dir"},
        {{"merge", "--seeds", "0", "--sensitivity", sum, "--design-file", s, "m.csv", sum},
         "merge: --sensitivity '" + sum + "' is also the part '" + sum + "'"},
        {{"merge", "--seeds", "0", "--sensitivity", s, "--design-file", s, "m.csv", "p.csv"},
         "merge: --sensitivity '" + s + "' is also the design file '" + s + "'"},
        {{"merge", "--seeds", "0", "--sensitivity", sum, "--design-file", s, "--plot", s, "m.csv", "p.csv"},
         "merge: --plot '" + s + "' is also the design file '" + s + "'"},
        {{"merge", "--seeds", "0", "--sensitivity", s, "--design-file", sum, "--effects", s, "m.csv", "p.csv"},
         "merge: --effects '" + s + "' and --sensitivity '" + s + "' name the same file"},
        {{"merge", "--seeds", "0", "--sensitivity", s, "--design-file", sum, "--plot-diff", s, "--csv-dir", csvDir,
          "m.csv", "p.csv"},
         "merge: --plot-diff '" + s + "' and --sensitivity '" + s + "' name the same file"},
    };
    for (const Case& c : cases)
    {
        const RunResult result = runInProcess(c.args);
        EXPECT_EQ(result.status, 2) << c.err;
        EXPECT_NE(result.err.find(c.err), std::string::npos) << c.err << "\n" << result.err;
        // The cases share one directory, so a table left behind by one would fail this check for
        // the later ones too; the message names the case at which it first appears.
        EXPECT_FALSE(fs::exists(s)) << c.err;
    }
}

// Covers the same output when it is asked for by a key in an experiment file, where a refusal has
// to name the line and key in place of the option.
TEST_F(SensitivityCommandFiles, AnExperimentFilesOutputsSensitivity)
{
    const fs::path file = dir / "e.toml", table = dir / "t.csv";
    const std::string start = "seeds = \"0..1\"\nticks = 300\nquiet = true\n[range]\nhunger.interval = [100, 300]\n"
                              "[design]\nmethod = \"lhs\"\nsize = 5\n[outputs]\n";
    // The temporary stream is destroyed at the end of the statement, which closes the file before
    // the program opens it.
    std::ofstream(file) << start << "summary = \"" << (dir / "s.csv").string() << "\"\nsensitivity = \""
                        << table.string() << "\"\n";
    const RunResult run = runProgram("run '" + file.string() + "'", fs::current_path(), dir / "err.txt");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(lines(readFile(table)).front(), "outcome,parameter,method,index,value,ci95_low,ci95_high");
    // The leading newline ties the match to the start of a row, so "born" can't be found as the
    // tail of a longer outcome name.
    EXPECT_NE(readFile(table).find("\nborn,hunger.interval,lhs,PRCC,"), std::string::npos);

    // Refused at its line and key, as the option is.
    std::ofstream(file) << start << "sensitivity = \"" << table.string() << "\"\n";
    const RunResult refused = runInProcess({"run", file.string()});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find(":10: outputs.sensitivity: a design's sensitivity is read from the summary"),
              std::string::npos)
        << refused.err;
    // Gives a summary this time, so that the refusal just tested doesn't apply and the clash with
    // the experiment file is what gets reported.
    std::ofstream(file) << start << "summary = \"s.csv\"\nsensitivity = \"" << file.string() << "\"\n";
    const RunResult itself = runInProcess({"run", file.string()});
    EXPECT_EQ(itself.status, 2);
    EXPECT_NE(itself.err.find("outputs.sensitivity: '" + file.string() + "' is the experiment file itself"),
              std::string::npos)
        << itself.err;
}

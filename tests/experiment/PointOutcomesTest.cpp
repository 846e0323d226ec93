#include "experiment/PointOutcomes.hpp"

#include "experiment/Design.hpp"
#include "experiment/SeedSummary.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace orvik;

namespace
{
// Three LHS points of one factor, cells 0 to 2.
Design threePoints()
{
    Design design;
    design.method = Design::Method::lhs;
    design.factors.push_back({"hunger.interval", 0, 0});
    for (std::uint64_t cell = 0; cell < 3; ++cell)
        design.points.push_back({cell, "LHS", cell, {100.0 + static_cast<double>(cell)}});
    return design;
}

struct Read
{
    Problem problem;
    PointOutcomes::Values values;
};

Read readOf(const std::string& text, const std::vector<std::string>& asked = {}, const Design& design = threePoints())
{
    std::istringstream in(text);
    Read read;
    read.problem = PointOutcomes::read(in, "runs.csv", design, asked, read.values);
    return read;
}

// A summary row of cell `cell`: status, the event ticks (empty: not reached), meals.
std::string summaryRow(int cell, int seed, const std::string& status, const std::string& foodGone, int meals)
{
    // cell,hunger.interval,seed,status,hill_row,hill_column,piles,initial_food,initial_ants,ticks,every,images,
    // version,peak_live,peak_tick,born,meals,food_gone_tick,extinct_tick,final_live,final_store
    return std::to_string(cell) + ",100," + std::to_string(seed) + "," + status +
           ",1,2,3,400,20,1000,100,0123abcd,0.3.0,25,7,9," + std::to_string(meals) + "," + foodGone + ",,20,30\n";
}

const std::string summaryHeader = "cell,hunger.interval," + std::string(SeedSummary::csvHeader()) + "\n";
} // namespace

TEST(PointOutcomes, MeanOfEachPointsOkRuns)
{
    const Read read = readOf("cell,seed,status,score,label\n"
                             "0,1,ok,2,a\n0,2,ok,4.5,b\n0,3,crashed,1000,c\n"
                             "1,1,ok,-1e3,d\n2,1,ok,,e\n2,2,ok,7,f\r\n");
    ASSERT_FALSE(read.problem) << read.problem.reason();
    // Every numeric column but cell and seed; label is text, status is no outcome.
    ASSERT_EQ(read.values.outcomes, (std::vector<std::string>{"score"}));
    EXPECT_EQ(read.values.values[0], (std::vector<double>{3.25, -1000, 7}));
    EXPECT_TRUE(read.values.missing.empty());
}

TEST(PointOutcomes, PointsWithoutValuesAreNamed)
{
    const Read read = readOf("cell,status,score\n0,ok,1\n1,failed,2\n2,ok,\n", {"score"});
    ASSERT_FALSE(read.problem) << read.problem.reason();
    EXPECT_EQ(read.values.missing, (std::vector<std::string>{"cell 1 (LHS, row 1) has no ok run in runs.csv",
                                                             "cell 2 (LHS, row 2) has no value of score in its 1 ok run"}));
}

TEST(PointOutcomes, SummaryOffersTheComparisonsOutcomes)
{
    const std::string text = summaryHeader + summaryRow(0, 1, "ok", "300", 10) + summaryRow(0, 2, "ok", "", 20) +
                             summaryRow(1, 1, "ok", "100", 30) + summaryRow(2, 1, "ok", "200", 40) +
                             summaryRow(2, 2, "timeout", "", 99);
    const Read asked = readOf(text, {"meals", "food_gone_reached", "food_gone_restricted", "food_gone_tick", "peak_tick"});
    ASSERT_FALSE(asked.problem) << asked.problem.reason();
    EXPECT_EQ(asked.values.values[0], (std::vector<double>{15, 30, 40}));
    EXPECT_EQ(asked.values.values[1], (std::vector<double>{0.5, 1, 1}));
    // A seed that did not see food run out counts its run's 1000 ticks.
    EXPECT_EQ(asked.values.values[2], (std::vector<double>{650, 100, 200}));
    EXPECT_EQ(asked.values.values[3], (std::vector<double>{300, 100, 200}));
    // A column of the summary that is no outcome of the comparison is read as it is.
    EXPECT_EQ(asked.values.values[4], (std::vector<double>{7, 7, 7}));
    // Unasked: the comparison's outcomes; extinction never came, so its tick is left out.
    const Read all = readOf(text);
    ASSERT_FALSE(all.problem) << all.problem.reason();
    EXPECT_EQ(all.values.outcomes, (std::vector<std::string>{"peak_live", "born", "meals", "final_live", "final_store",
                                                             "food_gone_tick", "food_gone_reached",
                                                             "food_gone_restricted", "extinct_reached",
                                                             "extinct_restricted"}));
    EXPECT_EQ(all.values.leftOut,
              (std::vector<std::string>{"extinct_tick is left out: cell 0 (LHS, row 0) has no value of it in its 2 ok runs"}));
    EXPECT_TRUE(all.values.missing.empty());
}

TEST(PointOutcomes, Refusals)
{
    struct Case
    {
        const char* what;
        std::string text;
        std::vector<std::string> asked;
        const char* reason;
    };
    const std::string longLine(5000, 'x');
    const std::vector<Case> cases = {
        {"an empty file", "", {}, "runs.csv is empty"},
        {"no cell column", "seed,status,score\n", {}, "runs.csv, line 1: no 'cell' column"},
        {"no status column", "cell,score\n", {}, "runs.csv, line 1: no 'status' column"},
        {"a column twice", "cell,status,a,a\n", {}, "runs.csv, line 1: the column `a` is named twice"},
        {"an outcome not there", "cell,status,a\n0,ok,1\n", {"b"}, "runs.csv has no outcome 'b' among its columns"},
        {"a short row", "cell,status,a\n0,ok,1\n1,ok\n", {}, "runs.csv, line 3: 2 fields where the header has 3"},
        {"a cell that is no number", "cell,status,a\n-1,ok,1\n", {}, "runs.csv, line 2, column cell: `-1` is not a cell number"},
        {"a cell beyond the design", "cell,status,a\n3,ok,1\n", {}, "runs.csv, line 2: cell 3 is no point of the design"},
        {"a row with a field more", "cell,status,a\n0,ok,1\n1,ok,1,5\n", {"a"},
         "runs.csv, line 3: 4 fields where the header has 3"},
        {"text in an asked column", "cell,status,a\n0,ok,x1\n", {"a"}, "runs.csv, line 2, column a: `x1` is not a number"},
        {"an infinite value", "cell,status,a\n0,ok,inf\n", {"a"}, "runs.csv, line 2, column a: `inf` is not a number"},
        {"nothing numeric", "cell,status,a\n0,ok,x\n", {}, "runs.csv has no numeric column"},
        {"only the factor besides", "cell,status,seed,hunger.interval\n", {}, "runs.csv has no column besides"},
        {"an empty line", "cell,status,a\n0,ok,1\n\n1,ok,2\n", {}, "runs.csv, line 3 is empty"},
        {"a long line", "cell,status,a\n0,ok," + longLine + "\n", {}, "runs.csv, line 2: longer than 4096 characters"},
        {"a long header", longLine, {}, "runs.csv, line 1: longer than 4096 characters"},
        {"a summary's count that is none", summaryHeader + summaryRow(0, 1, "ok", "1.5", 1), {"food_gone_reached"},
         "runs.csv, line 2, column food_gone_tick: `1.5` is not a count"},
    };
    for (const Case& c : cases)
    {
        const Read read = readOf(c.text, c.asked);
        ASSERT_TRUE(read.problem) << c.what;
        EXPECT_NE(read.problem.reason().find(c.reason), std::string::npos) << c.what << ": " << read.problem.reason();
    }
    // Every column of a wide file at every point of a large design is more than is summed at once.
    Design large = threePoints();
    while (large.points.size() < 40000)
        large.points.push_back({large.points.size(), "LHS", large.points.size(), {1.0}});
    std::string wide = "cell,status";
    for (int c = 0; c < 500; ++c)
        wide += ",c" + std::to_string(c);
    const Read tooMany = readOf(wide + "\n", {}, large);
    ASSERT_TRUE(tooMany.problem);
    EXPECT_EQ(tooMany.problem.reason(),
              "runs.csv: 500 outcomes of 40000 points are more than 16777216 sums at once; name the outcomes with --outcome");
    // One of them, named, is not.
    EXPECT_FALSE(readOf(wide + "\n0,ok," + std::string(499, ',') + "1\n", {"c499"}, large).problem);
    // A row that is not ok is not read beyond its cell and status.
    EXPECT_FALSE(readOf("cell,status,a\n0,ok,1\n0,failed,x\n1,ok,2\n2,ok,3\n", {"a"}).problem);
}

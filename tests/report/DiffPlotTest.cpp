#include "report/DiffPlot.hpp"

#include "support/PanelChartText.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace orvik;
using orvik::fixtures::run;
using orvik::fixtures::texts;
using orvik::fixtures::written;

namespace
{
bool has(const std::vector<std::string>& all, const std::string& wanted)
{
    return std::find(all.begin(), all.end(), wanted) != all.end();
}

const std::vector<std::string> columns = {"hunger.interval", "ant.speed"};
const std::vector<std::vector<std::string>> threeCells = {{"100", "2"}, {"150", "2"}, {"200", "2"}};
} // namespace

// The mean of the paired differences with Student's t interval, n - 1
// degrees of freedom; one pair has a mean and no interval.
TEST(DiffPlot, EachCheckpointIsTheMeanDifferenceInItsTInterval)
{
    // 1, 2, 3: mean 2, sd 1, t(0.975, 2) = 4.302653, half width 4.302653 / sqrt(3).
    const std::vector<DiffPlot::Point> points = DiffPlot::pointsOf({{1, 2, 3}, {-4, -4}, {7}, {}});
    ASSERT_EQ(points.size(), 4u);
    EXPECT_DOUBLE_EQ(points[0].mean, 2);
    ASSERT_TRUE(points[0].low && points[0].high);
    EXPECT_NEAR(*points[0].low, 2 - 2.484138, 1e-5);
    EXPECT_NEAR(*points[0].high, 2 + 2.484138, 1e-5);
    // Equal differences: no spread, an interval of no width.
    EXPECT_DOUBLE_EQ(points[1].mean, -4);
    EXPECT_DOUBLE_EQ(*points[1].low, -4);
    EXPECT_DOUBLE_EQ(*points[1].high, -4);
    EXPECT_DOUBLE_EQ(points[2].mean, 7);
    EXPECT_FALSE(points[2].low || points[2].high);
    EXPECT_FALSE(points[3].low);
}

// Differences are paired by seed: a seed of a cell without its baseline run
// is left out, whichever order the runs come in, and the baseline has no panel.
TEST(DiffPlot, CellsAreSetAgainstTheBaselineSeedBySeed)
{
    DiffPlot plot(columns, threeCells, 1);
    plot.add(1, 7, run(10, 20, 30));
    plot.add(1, 8, run(10, 10, 10));
    plot.add(0, 7, run(10, 25, 40)); // +0, +5, +10 against seed 7
    plot.add(0, 9, run(99, 99, 99)); // no seed 9 in the baseline
    plot.add(2, 8, run(10, 4, 0));   // +0, -6, -10 against seed 8
    plot.leaveOut(2);
    const std::string svg = written(plot);
    const std::vector<std::string> all = texts(svg);
    EXPECT_TRUE(has(all, "hunger.interval=100"));
    EXPECT_TRUE(has(all, "hunger.interval=200"));
    // The baseline's panel is in its place, with no line of its own.
    EXPECT_TRUE(has(all, "hunger.interval=150 (baseline)"));
    EXPECT_TRUE(has(all, "differences are from it"));
    std::size_t lines = 0;
    for (std::size_t at = svg.find("<polyline"); at != std::string::npos; at = svg.find("<polyline", at + 1))
        ++lines;
    EXPECT_EQ(lines, 2u);
    EXPECT_TRUE(has(all, "from cell 1"));
    EXPECT_TRUE(has(all, "difference in live ants"));
    EXPECT_TRUE(has(all, "no difference: the baseline, cell 1, hunger.interval=150"));
    EXPECT_TRUE(has(all, "Tessary colonies against the baseline, 1 seed \u00d7 3 cells (1 run incomplete, not paired)"));
    // One pair a cell: a line and no band; the axis reaches both cells' extremes.
    EXPECT_EQ(svg.find("<polygon"), std::string::npos);
    EXPECT_TRUE(has(all, "10"));
    EXPECT_TRUE(has(all, "-10"));

    DiffPlot reordered(columns, threeCells, 1);
    reordered.leaveOut(2);
    reordered.add(2, 8, run(10, 4, 0));
    reordered.add(0, 9, run(99, 99, 99));
    reordered.add(0, 7, run(10, 25, 40));
    reordered.add(1, 8, run(10, 10, 10));
    reordered.add(1, 7, run(10, 20, 30));
    EXPECT_EQ(written(reordered), svg);

    // Two pairs give the band; a cell without a pair says so.
    DiffPlot banded(columns, threeCells, 0);
    for (std::uint32_t seed : {1u, 2u})
    {
        banded.add(0, seed, run(10, 10, 10));
        banded.add(1, seed, run(10, 10 + seed, 10 + 2 * seed));
    }
    banded.add(2, 5, run(1, 1, 1));
    const std::string bandedSvg = written(banded);
    EXPECT_NE(bandedSvg.find("<polygon"), std::string::npos);
    EXPECT_TRUE(has(texts(bandedSvg), "(no seed with both runs complete)"));
}

TEST(DiffPlot, RunsThatDoNotFitAreRefused)
{
    DiffPlot plot(columns, threeCells, 0);
    plot.add(0, 1, run(1, 2, 3));
    SpreadPlot::Run other = run(1, 2, 3);
    other.ticks = {0, 400, 1000};
    EXPECT_THROW(plot.add(1, 1, other), std::invalid_argument);
    EXPECT_THROW(plot.add(0, 1, run(1, 2, 3)), std::invalid_argument);
    EXPECT_THROW(plot.add(3, 1, run(1, 2, 3)), std::invalid_argument);
    EXPECT_THROW(plot.leaveOut(3), std::invalid_argument);
    EXPECT_THROW(DiffPlot(columns, threeCells, 3), std::invalid_argument);
}

// A sweep of one cell has nothing to set against the baseline; beyond the
// sweep chart's limit the panels would be too small to read.
TEST(DiffPlot, OnlyASweepOfTwoToTheMostCellsIsDrawn)
{
    struct Case
    {
        std::size_t cells;
        std::string refusal;
    };
    const Case cases[] = {
        {0, "--plot-diff sets each cell of a sweep against its baseline, and this one has 0 cells: it needs at least "
            "two (--vary NAME=V1,V2,...)"},
        {1, "--plot-diff sets each cell of a sweep against its baseline, and this one has 1 cell: it needs at least "
            "two (--vary NAME=V1,V2,...)"},
        {2, ""},
        {DiffPlot::mostCells, ""},
        {DiffPlot::mostCells + 1, "--plot-diff draws a sweep of at most 24 cells, a panel each, and this one has 25: "
                                  "--compare C.csv sets every cell against the baseline"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.cells);
        EXPECT_EQ(DiffPlot::refusal(c.cells), c.refusal);
        std::vector<std::vector<std::string>> cells;
        for (std::size_t i = 0; i < c.cells; ++i)
            cells.push_back({std::to_string(100 + i), "2"});
        if (c.refusal.empty())
            EXPECT_NO_THROW(DiffPlot(columns, cells, 0));
        else
            EXPECT_THROW(DiffPlot(columns, cells, 0), std::invalid_argument);
    }
}

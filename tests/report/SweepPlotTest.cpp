#include "report/SweepPlot.hpp"

#include "support/PanelChartText.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using namespace orvik;
using orvik::fixtures::run;
using orvik::fixtures::texts;
using orvik::fixtures::written;

namespace
{
// Every element's value of `attribute`, in order; empty where it has none.
std::vector<std::string> attributeOf(const std::string& svg, const std::string& element, const std::string& attribute)
{
    std::vector<std::string> found;
    for (std::size_t at = svg.find("<" + element + " "); at != std::string::npos;
         at = svg.find("<" + element + " ", at + 1))
    {
        const std::string tag = svg.substr(at, svg.find('>', at) - at);
        const std::size_t begin = tag.find(" " + attribute + "=\"");
        if (begin == std::string::npos)
        {
            found.emplace_back();
            continue;
        }
        const std::size_t value = begin + attribute.size() + 3;
        found.push_back(tag.substr(value, tag.find('"', value) - value));
    }
    return found;
}

// Each panel's part of the chart, from its group's start to the next's.
std::vector<std::string> panels(const std::string& svg)
{
    std::vector<std::string> found;
    const std::string start = "<g transform=\"translate(";
    for (std::size_t at = svg.find(start); at != std::string::npos;)
    {
        const std::size_t next = svg.find(start, at + 1);
        found.push_back(svg.substr(at, next == std::string::npos ? std::string::npos : next - at));
        at = next;
    }
    return found;
}

// A panel's place: its group's translation.
std::pair<double, double> origin(const std::string& panel)
{
    const std::size_t begin = panel.find('(') + 1, comma = panel.find(',', begin);
    return {std::stod(panel.substr(begin, comma - begin)), std::stod(panel.substr(comma + 1))};
}

constexpr const char* baselineGrey = "#8c8c8c";

// The points of a panel's median lines: the baseline's grey one, the cell's own.
struct Medians
{
    std::string baseline, own;
};
Medians mediansOf(const std::string& panel)
{
    Medians medians;
    const std::vector<std::string> strokes = attributeOf(panel, "polyline", "stroke");
    const std::vector<std::string> points = attributeOf(panel, "polyline", "points");
    for (std::size_t i = 0; i < strokes.size(); ++i)
        (strokes[i] == baselineGrey ? medians.baseline : medians.own) = points[i];
    return medians;
}

// Three cells of pheromone.decay_interval, hunger.interval set alike in all.
SweepPlot threeCells(std::uint64_t baseline = 0)
{
    return SweepPlot({"pheromone.decay_interval", "hunger.interval"}, {{"50", "150"}, {"100", "150"}, {"200", "150"}},
                     baseline);
}

// Two cells, as a plain --vary of two values makes them.
SweepPlot twoCells()
{
    return SweepPlot({"pheromone.decay_interval", "hunger.interval"}, {{"50", "150"}, {"200", "150"}});
}
} // namespace

// Three seeds per cell: the median and the 10th and 90th percentiles at each
// checkpoint, on axes every panel shares, topped at 1000 by the largest 90th
// percentile (980): in a panel, x = 250 * ticks / 1000, y = 150 * (1 - value / 1000).
// Every panel draws the baseline's median in grey behind its own.
TEST(SweepPlot, EachCellHasAPanelWithTheBaselinesMedianBehindItsOwn)
{
    const std::string medians[] = {"0.0,147.0 125.0,132.0 250.0,105.0", // 20, 120, 300
                                   "0.0,142.5 125.0,60.0 250.0,15.0",    // 50, 600, 900
                                   "0.0,135.0 125.0,135.0 250.0,135.0"}; // 100 throughout
    for (std::uint64_t baseline : {0u, 1u})
    {
        SCOPED_TRACE("baseline " + std::to_string(baseline));
        SweepPlot plot = threeCells(baseline);
        plot.add(0, run(10, 100, 200));
        plot.add(1, run(50, 500, 900));
        plot.add(2, run(100, 100, 100));
        plot.add(0, run(30, 120, 300));
        plot.add(1, run(50, 600, 800));
        plot.add(0, run(20, 140, 400));
        plot.add(1, run(50, 700, 1000));
        plot.add(2, run(100, 100, 100));
        plot.add(2, run(100, 100, 100));
        const std::string svg = written(plot);
        EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
        EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");

        const std::vector<std::string> drawn = panels(svg);
        ASSERT_EQ(drawn.size(), 3u);
        for (std::size_t cell = 0; cell < 3; ++cell)
        {
            const Medians lines = mediansOf(drawn[cell]);
            EXPECT_EQ(lines.own, medians[cell]) << cell;
            EXPECT_EQ(lines.baseline, medians[baseline]) << cell;
            EXPECT_EQ(attributeOf(drawn[cell], "polygon", "points").size(), 1u) << cell;
            // One row, side by side, none over its neighbour.
            if (cell > 0)
            {
                EXPECT_EQ(origin(drawn[cell]).second, origin(drawn[0]).second);
                EXPECT_GT(origin(drawn[cell]).first, origin(drawn[cell - 1]).first + SweepPlot::panelWidth);
            }
        }
        // The 90th percentile out (28, 136, 380), the 10th back (220, 104, 12).
        EXPECT_EQ(attributeOf(drawn[0], "polygon", "points")[0],
                  "0.0,145.8 125.0,129.6 250.0,93.0 250.0,117.0 125.0,134.4 0.0,148.2");
        // 50 at every seed: a band of no width at the start; then 680 and 520, 980 and 820.
        EXPECT_EQ(attributeOf(drawn[1], "polygon", "points")[0],
                  "0.0,142.5 125.0,48.0 250.0,3.0 250.0,27.0 125.0,72.0 0.0,142.5");

        // Each panel is titled by the full name and value that tell its cell
        // apart, the baseline's marked so; the rest of the grid goes unsaid.
        const char* const names[] = {"pheromone.decay_interval=50", "pheromone.decay_interval=100",
                                     "pheromone.decay_interval=200"};
        for (std::size_t cell = 0; cell < 3; ++cell)
        {
            const std::vector<std::string> shown = texts(drawn[cell]);
            EXPECT_NE(std::find(shown.begin(), shown.end(), names[cell]), shown.end()) << names[cell];
            const bool marked = std::any_of(shown.begin(), shown.end(), [](const std::string& text) {
                return text.find("(baseline)") != std::string::npos;
            });
            EXPECT_EQ(marked, cell == baseline) << cell;
        }
        const std::vector<std::string> shown = texts(svg);
        EXPECT_EQ(shown.front(), "Tessary colonies, 3 seeds \u00d7 3 cells");
        for (const std::string& text : shown)
            EXPECT_EQ(text.find("hunger"), std::string::npos) << text;
        EXPECT_NE(std::find(shown.begin(), shown.end(), "live ants"), shown.end()) << "the y axis names its count";
        EXPECT_NE(std::find(shown.begin(), shown.end(), std::string("median of the baseline, ") + names[baseline]),
                  shown.end());
    }
    EXPECT_THROW(threeCells(3), std::invalid_argument);
}

// The merge draws a sweep's runs in the summary's order, one process in the
// order they finish: the chart must not tell them apart.
TEST(SweepPlot, TheSameRunsInAnyOrderMakeTheSameBytes)
{
    const std::pair<std::uint64_t, SpreadPlot::Run> runs[] = {
        {0, run(10, 100, 200)}, {1, run(50, 500, 900)}, {0, run(30, 120, 300)}, {2, run(7, 8, 9)},
        {1, run(50, 600, 800)}, {0, run(20, 140, 400)}, {2, run(9, 8, 7)}};
    SweepPlot forward = threeCells(), backward = threeCells();
    for (const auto& [cell, made] : runs)
        forward.add(cell, made);
    for (auto at = std::rbegin(runs); at != std::rend(runs); ++at)
        backward.add(at->first, at->second);
    backward.leaveOut(2);
    forward.leaveOut(2);
    EXPECT_EQ(written(forward), written(backward));
    EXPECT_EQ(written(forward), written(forward));
}

TEST(SweepPlot, TitleCountsSeedsPerCellAndTheRunsLeftOut)
{
    struct Case
    {
        std::vector<std::pair<int, int>> drawnAndLeftOut; // per cell
        std::string title;
    };
    const Case cases[] = {
        {{{3, 0}, {3, 0}}, "3 seeds \u00d7 2 cells"},
        {{{1, 0}, {1, 0}}, "1 seed \u00d7 2 cells"},
        {{{2, 1}, {3, 0}}, "3 seeds \u00d7 2 cells (1 run incomplete, not drawn)"},
        {{{0, 3}, {1, 2}}, "3 seeds \u00d7 2 cells (5 runs incomplete, not drawn)"},
        // A slice of a sweep holds a run more of some cells.
        {{{2, 0}, {1, 0}}, "3 runs in 2 cells"},
        {{{1, 0}, {0, 0}}, "1 run in 2 cells"},
    };
    for (const Case& c : cases)
    {
        SweepPlot plot = twoCells();
        for (std::uint64_t cell = 0; cell < 2; ++cell)
        {
            for (int i = 0; i < c.drawnAndLeftOut[cell].first; ++i)
                plot.add(cell, run(1, 2, 3));
            for (int i = 0; i < c.drawnAndLeftOut[cell].second; ++i)
                plot.leaveOut(cell);
        }
        const std::string svg = written(plot);
        EXPECT_EQ(texts(svg).front(), "Tessary colonies, " + c.title);
        // A cell with nothing drawn has a panel with no line, saying why; with
        // no baseline drawn, no panel has a grey line and the legend says why.
        const bool baselineDrawn = c.drawnAndLeftOut[0].first > 0;
        const std::vector<std::string> drawn = panels(svg);
        ASSERT_EQ(drawn.size(), 2u);
        for (std::size_t cell = 0; cell < 2; ++cell)
        {
            const bool any = c.drawnAndLeftOut[cell].first > 0;
            const Medians lines = mediansOf(drawn[cell]);
            EXPECT_EQ(lines.own.empty(), !any) << c.title;
            EXPECT_EQ(lines.baseline.empty(), !baselineDrawn) << c.title;
            const std::vector<std::string> shown = texts(drawn[cell]);
            EXPECT_EQ(std::count(shown.begin(), shown.end(), "(none drawn)"), any ? 0 : 1) << c.title;
        }
        const std::vector<std::string> shown = texts(svg);
        EXPECT_EQ(std::count(shown.begin(), shown.end(),
                             "median of the baseline, pheromone.decay_interval=50" +
                                 std::string(baselineDrawn ? "" : " (none drawn)")),
                  1)
            << c.title;
    }

    // Runs of one sweep share their checkpoints; cells are the sweep's.
    SweepPlot plot = twoCells();
    plot.add(0, run(1, 2, 3));
    SpreadPlot::Run later = run(1, 2, 3);
    later.ticks[2] = 900;
    EXPECT_THROW(plot.add(1, later), std::invalid_argument);
    EXPECT_THROW(plot.add(2, run(1, 2, 3)), std::invalid_argument);
    EXPECT_THROW(plot.leaveOut(2), std::invalid_argument);
}

// Names as --set takes them back: never shortened, however many are named.
TEST(SweepPlot, LabelsNameTheValuesThatTellCellsApart)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> columns;
        std::vector<std::vector<std::string>> values;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {"one varied, one set: the varied one alone",
         {"pheromone.decay_interval", "hunger.interval"},
         {{"50", "150"}, {"200", "150"}},
         {"pheromone.decay_interval=50", "pheromone.decay_interval=200"}},
        {"two varied: both by their full names",
         {"pheromone.decay_interval", "hunger.interval"},
         {{"50", "120"}, {"50", "240"}, {"200", "120"}},
         {"pheromone.decay_interval=50, hunger.interval=120", "pheromone.decay_interval=50, hunger.interval=240",
          "pheromone.decay_interval=200, hunger.interval=120"}},
        {"nested names whole",
         {"world.food_piles.min", "world.rocks.max", "ant.speed"},
         {{"1", "10", "2.5"}, {"2", "20", "3"}},
         {"world.food_piles.min=1, world.rocks.max=10, ant.speed=2.5",
          "world.food_piles.min=2, world.rocks.max=20, ant.speed=3"}},
        {"one cell: nothing tells it apart, so every value is said",
         {"hunger.interval", "ant.speed"},
         {{"120", "3"}},
         {"hunger.interval=120, ant.speed=3"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SweepPlot::labels(c.columns, c.values), c.labels) << c.what;
}

// Up to the most cells, each in a panel of its own that no other panel and
// no text overlaps, its title broken between NAME=VALUE items and inside the
// panel's width; beyond that, a refusal that points to the comparison.
TEST(SweepPlot, UpToTheMostCellsEachPanelReadsAloneBeyondThemARefusal)
{
    const std::vector<std::string> columns = {"world.starting_ants.min", "pheromone.decay_interval",
                                              "hunger.interval"};
    auto valuesOf = [](std::size_t cellCount) {
        std::vector<std::vector<std::string>> values;
        for (std::size_t cell = 0; cell < cellCount; ++cell)
            values.push_back({std::to_string(10 + cell / 8), std::to_string(50 * (1 + cell / 4 % 2)),
                              std::to_string(100 + 50 * (cell % 4))});
        return values;
    };
    // A character of the panels' sans-serif at 12 is about half as wide as tall.
    const double characterWidth = 0.55 * 12;
    for (std::size_t cellCount : {1u, 3u, 6u, 12u, 24u})
    {
        SCOPED_TRACE(std::to_string(cellCount) + " cells");
        const std::vector<std::vector<std::string>> values = valuesOf(cellCount);
        SweepPlot plot(columns, values);
        for (std::size_t cell = 0; cell < cellCount; ++cell)
            plot.add(cell, run(10, static_cast<std::uint32_t>(20 + cell), 30));
        const std::string svg = written(plot);
        const double width = std::stod(attributeOf(svg, "svg", "width").at(0));
        const double height = std::stod(attributeOf(svg, "svg", "height").at(0));
        const std::vector<std::string> labels = SweepPlot::labels(columns, values);

        const std::vector<std::string> drawn = panels(svg);
        ASSERT_EQ(drawn.size(), cellCount);
        struct Box
        {
            double left, top, right, bottom;
        };
        std::vector<Box> boxes;
        for (std::size_t cell = 0; cell < cellCount; ++cell)
        {
            const auto [x, y] = origin(drawn[cell]);
            // The plot's frame: the panel's one rect.
            const double panelWidth = std::stod(attributeOf(drawn[cell], "rect", "width").at(0));
            const double panelHeight = std::stod(attributeOf(drawn[cell], "rect", "height").at(0));
            EXPECT_GE(panelWidth, SweepPlot::panelWidth);
            Box box{x, y, x + panelWidth, y + panelHeight};
            const std::vector<std::string> shown = texts(drawn[cell]);
            const std::vector<std::string> ys = attributeOf(drawn[cell], "text", "y");
            const std::vector<std::string> anchors = attributeOf(drawn[cell], "text", "text-anchor");
            for (std::size_t i = 0; i < shown.size(); ++i)
            {
                const double textY = y + std::stod(ys[i]);
                box.top = std::min(box.top, textY - 12);
                box.bottom = std::max(box.bottom, textY);
                EXPECT_LE(textY, height - 4) << shown[i];
                // The title's lines start at the panel's left and end within it.
                if (anchors[i].empty())
                {
                    EXPECT_LE(characterWidth * static_cast<double>(shown[i].size()), panelWidth) << shown[i];
                }
            }
            // Every NAME=VALUE whole on one of the title's lines.
            std::size_t begin = 0;
            const std::string& label = labels[cell];
            while (begin < label.size())
            {
                const std::size_t comma = std::min(label.find(", ", begin), label.size());
                const std::string item = label.substr(begin, comma - begin);
                EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                                        [&item](const std::string& text) {
                                            return text.find(item) != std::string::npos;
                                        }))
                    << item;
                begin = comma + 2;
            }
            EXPECT_LE(box.right, width);
            boxes.push_back(box);
        }
        // The panels' titles and numbers stay off every other panel; the
        // tick labels under a column's last panel may reach into the gap.
        for (std::size_t a = 0; a < boxes.size(); ++a)
            for (std::size_t b = a + 1; b < boxes.size(); ++b)
            {
                const bool apart = boxes[a].right <= boxes[b].left || boxes[b].right <= boxes[a].left ||
                                   boxes[a].bottom <= boxes[b].top || boxes[b].bottom <= boxes[a].top;
                EXPECT_TRUE(apart) << "panels " << a << " and " << b;
            }
        // The legend and the title inside the picture.
        const std::vector<std::string> shown = texts(svg);
        const std::vector<std::string> xs = attributeOf(svg, "text", "x");
        const std::vector<std::string> anchors = attributeOf(svg, "text", "text-anchor");
        for (std::size_t i = 0; i < shown.size(); ++i)
            if (anchors[i].empty() && std::stod(xs[i]) > 0)
            {
                EXPECT_LE(std::stod(xs[i]) + characterWidth * static_cast<double>(shown[i].size()), width)
                    << shown[i];
            }
    }

    for (std::size_t cellCount : {25u, 400u})
    {
        const std::string refusal = SweepPlot::refusal(cellCount);
        EXPECT_EQ(refusal.find('\n'), std::string::npos);
        EXPECT_NE(refusal.find("--compare"), std::string::npos) << refusal;
        EXPECT_NE(refusal.find(" " + std::to_string(cellCount)), std::string::npos) << refusal;
        try
        {
            SweepPlot(columns, valuesOf(cellCount));
            ADD_FAILURE() << cellCount << " cells were drawn";
        }
        catch (const std::invalid_argument& error)
        {
            EXPECT_EQ(error.what(), refusal);
        }
    }
}

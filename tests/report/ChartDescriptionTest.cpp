#include "output/ProgramVersion.hpp"
#include "report/ChartDescription.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace orvik;

// A parameter is set when every cell has one value of it, varied otherwise,
// its values once each in the cells' order: what the runs are, not how
// --set and --vary asked for them.
TEST(ChartDescription, ParametersAreSetOrVariedByTheCellsValues)
{
    const std::vector<std::string> columns = {"ant.speed", "hunger.interval", "pheromone.decay_interval"};
    const std::vector<std::vector<std::string>> cells = {
        {"2", "200", "50"}, {"2", "200", "100"}, {"2", "100", "50"}, {"2", "100", "100"}};
    ChartDescription description;
    description.seeds = "0..9";
    description.ticks = 36000;
    description.every = 600;
    description.parameters = ChartDescription::parametersOf(columns, cells);
    description.baseline = 3;
    EXPECT_EQ(description.text(), std::string("program: tessary-headless ") + ProgramVersion::number() +
                                      "\n"
                                      "seeds: 0..9\nticks: 36000\nevery: 600\n"
                                      "set: ant.speed=2\n"
                                      "vary: hunger.interval=200,100\n"
                                      "vary: pheromone.decay_interval=50,100\n"
                                      "baseline: cell 3\n");

    // A single run names its seed; a slice says which, since its chart is of part of the runs.
    ChartDescription single;
    single.seed = 42;
    single.ticks = 100;
    single.every = 10;
    EXPECT_EQ(single.text(), std::string("program: tessary-headless ") + ProgramVersion::number() +
                                 "\nseed: 42\nticks: 100\nevery: 10\n");
    ChartDescription slice;
    slice.seeds = "0..3";
    slice.shard = "1/2";
    slice.ticks = slice.every = 1;
    EXPECT_NE(slice.text().find("\nseeds: 0..3\nshard: 1/2\n"), std::string::npos);
}

// A design's factors take a value a point: the design is named in their
// place, with what is known of it (a design file says neither the seed, the
// levels nor the ranges); a parameter set beside it stays.
TEST(ChartDescription, ADesignIsNamedInPlaceOfItsPointsValues)
{
    struct Case
    {
        const char* what;
        ChartDescription::DesignText design;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"made here",
         {"morris", 6, 4, "9", {{"ant.speed", "1:4"}, {"hunger.interval", "100:300"}}},
         "design: morris\ndesign_size: 6\ndesign_levels: 4\ndesign_seed: 9\nfactor: ant.speed=1:4\n"
         "factor: hunger.interval=100:300\n"},
        {"read from a file",
         {"sobol", 2, 0, "", {{"ant.speed", ""}, {"hunger.interval", ""}}},
         "design: sobol\ndesign_size: 2\nfactor: ant.speed\nfactor: hunger.interval\n"},
    };
    const std::vector<std::string> columns = {"ant.speed", "hunger.interval", "world.rocks.min"};
    const std::vector<std::vector<std::string>> points = {{"1.5", "250", "3"}, {"3.5", "120", "3"}};
    for (const Case& c : cases)
    {
        ChartDescription description;
        description.seeds = "0..1";
        description.ticks = 300;
        description.every = 100;
        description.parameters = ChartDescription::parametersOf(columns, points);
        description.design = c.design;
        description.baseline = 0;
        EXPECT_EQ(description.text(), std::string("program: tessary-headless ") + ProgramVersion::number() +
                                          "\nseeds: 0..1\nticks: 300\nevery: 100\nset: world.rocks.min=3\n" + c.text +
                                          "baseline: cell 0\n")
            << c.what;
    }
    // A runs' file analysed alone says nothing of runs it does not know.
    ChartDescription alone;
    alone.design = cases[1].design;
    EXPECT_EQ(alone.text(), std::string("program: tessary-headless ") + ProgramVersion::number() + "\n" + cases[1].text);
}

TEST(ChartDescription, MetadataIsEscapedCharacterData)
{
    EXPECT_EQ(ChartDescription::escaped("a<b & c>d"), "a&lt;b &amp; c&gt;d");
    EXPECT_EQ(ChartDescription::escaped("&amp;"), "&amp;amp;");
    ChartDescription description;
    description.seeds = "<0..1>&";
    std::ostringstream out;
    description.write(out);
    const std::string svg = out.str();
    EXPECT_EQ(svg.rfind("<metadata>\n", 0), 0u);
    EXPECT_NE(svg.find("\nseeds: &lt;0..1&gt;&amp;\n"), std::string::npos);
    EXPECT_EQ(svg.substr(svg.size() - 12), "</metadata>\n");
    EXPECT_EQ(svg.find('<', 1), svg.size() - 12);
}

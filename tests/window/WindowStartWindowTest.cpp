#include "window/AiSimApp.hpp"

#include "support/ConsoleCapture.hpp"

#include <SFML/System/Err.hpp>
#include <gtest/gtest.h>

#include <sstream>
#include <string>

using namespace orvik;
using orvik::fixtures::ConsoleCapture;

// The command line's seed and start tick, through the real set-up.
TEST(WindowStart, SeedAndStartTickFromTheCommandLine)
{
    std::istringstream noInput;
    ConsoleCapture console;
    AiSimApp app(noInput, console);
    app.options.seed = 42;
    app.options.startTick = 120;
    app.setup();

    const std::string text = console.take();
    EXPECT_EQ(text.find("Seed: "), std::string::npos) << "a seed on the command line replaces the prompt";
    EXPECT_EQ(text.rfind("\nSimulation Commands\n", 0), 0u) << text;
    EXPECT_NE(text.find("Simulator: started\n"), std::string::npos);
    EXPECT_NE(text.find("Number of ants: 59\n"), std::string::npos) << "not the world of seed 42";
    EXPECT_TRUE(app.window.isOpen());
    EXPECT_EQ(app.simulator.tickCount, 120u);
    EXPECT_TRUE(app.simulator.isRunning());
    EXPECT_TRUE(app.simulator.printStatistics);
    EXPECT_FALSE(app.simulator.showStatus);
    EXPECT_TRUE(app.update());
    EXPECT_FALSE(app.panel) << "a panel never shown is not made";
}

// `--seed random` (as the menu entry starts it): no prompt, the drawn seed
// on one console line that says how to have the world again, and on the panel.
TEST(WindowStart, RandomSeedIsToldOnTheConsoleAndThePanel)
{
    std::istringstream noInput;
    ConsoleCapture console;
    AiSimApp app(noInput, console);
    app.options.seed = 42;
    app.options.randomSeed = true;
    app.options.showStatus = true;
    app.setup();

    const std::string text = console.take();
    EXPECT_EQ(text.rfind("Seed: 42 (random; --seed 42 gives this world again)\n\nSimulation Commands\n", 0), 0u)
        << text;
    EXPECT_NE(text.find("Number of ants: 59\n"), std::string::npos) << "not the world of seed 42";
    EXPECT_EQ(app.seed, 42u);
    EXPECT_TRUE(app.update());
    ASSERT_TRUE(app.panel);
    ASSERT_TRUE(app.panel->hasFont()) << "fonts-dejavu-core is installed";
    EXPECT_EQ(app.panel->text().rfind("Tick ", 0), 0u);
    EXPECT_NE(app.panel->text().find("   seed 42\n"), std::string::npos) << app.panel->text();
}

// Under Xvfb the graphics library cannot set vertical sync, and says so while
// creating the window; the program never asks for it, so the line is kept
// off the console, while anything else the library says goes through.
TEST(WindowStart, NoVerticalSyncNoteWhenTheWindowOpens)
{
    std::stringbuf said;
    std::streambuf* const previous = sf::err().rdbuf(&said);
    sf::err() << "an earlier line\n";
    {
        std::istringstream noInput;
        ConsoleCapture console;
        AiSimApp app(noInput, console);
        app.options.seed = 7;
        app.setup();
        EXPECT_TRUE(app.window.isOpen());
    }
    sf::err().rdbuf(previous);
    EXPECT_EQ(said.str().find("vertical sync"), std::string::npos) << said.str();
    EXPECT_EQ(said.str().rfind("an earlier line\n", 0), 0u) << said.str();
}

TEST(WindowStart, StatusOptionShowsThePanelFromTheFirstFrame)
{
    std::istringstream seedInput("7\n");
    ConsoleCapture console;
    AiSimApp app(seedInput, console);
    app.options.showStatus = true;
    app.setup();
    EXPECT_TRUE(app.simulator.showStatus);
    EXPECT_EQ(console.take().rfind("Seed: \n", 0), 0u) << "the prompt stays";
    // The frame clock has run since construction: the first pass draws.
    EXPECT_TRUE(app.update());
    ASSERT_TRUE(app.panel);
    EXPECT_EQ(app.status.tick, app.simulator.tickCount);
    EXPECT_EQ(app.status.liveAnts, app.history.samples().front().liveAnts);
    EXPECT_EQ(console.take(), "");
}

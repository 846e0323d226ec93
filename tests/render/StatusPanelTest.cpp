// What the panel says and when it says it again; no drawing, so no display.
#include "render/StatusPanel.hpp"

#include "sim/ColonyHistory.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using namespace orvik;

namespace
{
ColonyStatus sampleStatus()
{
    ColonyStatus status;
    status.tick = 1200;
    status.running = true;
    status.ticksPerSecond = 60;
    status.reachedTicksPerSecond = 58;
    status.liveAnts = 412;
    status.deadAnts = 37;
    status.storeFood = 120;
    status.pileFood = 3456;
    return status;
}

struct Panel : testing::Test
{
    void SetUp() override { ASSERT_TRUE(panel.hasFont()) << "fonts-dejavu-core is installed"; }

    std::ostringstream console;
    StatusPanel panel{console};
    ColonyHistory history;
};
} // namespace

TEST_F(Panel, ShowsTheNumbersAndTheFirstSelectedAntsGoalChain)
{
    const std::string counts = "Tick 1200   running\n"
                               "Speed 60 ticks/s, reached 58\n"
                               "Ants: 412 live, 37 dead\n"
                               "Food: 120 in store, 3456 in piles\n";
    struct Case
    {
        std::uint32_t selected;
        bool dead;
        const char* goals;
        const char* lines;
    };
    const Case cases[] = {
        {0, false, "", "No ant selected\n"},
        {1, false, "AntEat", "Selected ant: hunger 35%\nGoal: AntEat"},
        {1, true, "AntForage > AntFindFood", "Selected ant: hunger 35%, dead\nGoal: AntForage > AntFindFood"},
        // The deepest chains go on two lines to stay inside the panel.
        {3, false, "AntEat > AntGoHome > AntFollowPath > AntMoveToNode",
         "3 ants selected, first: hunger 35%\nGoal: AntEat > AntGoHome\n    > AntFollowPath > AntMoveToNode"},
        {2, false, "AntExplore > AntFollowPath > AntMoveToNode",
         "2 ants selected, first: hunger 35%\nGoal: AntExplore > AntFollowPath\n    > AntMoveToNode"},
    };
    int second = 0;
    for (const Case& c : cases)
    {
        ColonyStatus status = sampleStatus();
        status.selectedAnts = c.selected;
        status.selectedHunger = c.selected ? 35 : 0;
        status.selectedDead = c.dead;
        status.selectedGoals = c.goals;
        // A second apart: each text is due, whatever changed.
        panel.update(status, history, sf::seconds(static_cast<float>(++second)));
        EXPECT_EQ(panel.text(), counts + c.lines);
    }
    EXPECT_EQ(console.str(), "");
}

TEST_F(Panel, TheSeedShowsOnTheFirstLineOnceGiven)
{
    const ColonyStatus status = sampleStatus();
    panel.update(status, history, sf::seconds(1));
    EXPECT_EQ(panel.text().substr(0, panel.text().find('\n')), "Tick 1200   running");
    // At once, though the counts have not changed: the seed comes when the
    // window program makes the panel, after its first numbers may be in.
    panel.showSeed(4294967295u);
    EXPECT_EQ(panel.text().substr(0, panel.text().find('\n')), "Tick 1200   running   seed 4294967295");
    ColonyStatus paused = status;
    paused.running = false;
    paused.tick = 1201;
    panel.update(paused, history, sf::seconds(2));
    EXPECT_EQ(panel.text().substr(0, panel.text().find('\n')), "Tick 1201   paused   seed 4294967295");
    EXPECT_EQ(console.str(), "");
}

// Parameters that differ from their defaults close the text, two to a line;
// a run with none shows nothing of them.
TEST_F(Panel, ChangedParametersShowOnTheLastLines)
{
    panel.update(sampleStatus(), history, sf::seconds(1));
    const std::string plain = panel.text();
    panel.showParameters({});
    EXPECT_EQ(panel.text(), plain);
    panel.showParameters({{"hunger.interval", "120"}, {"ant.speed", "4.5"}, {"hill.spawn_interval", "300"}});
    EXPECT_EQ(panel.text(), plain + "\nSet: hunger.interval=120, ant.speed=4.5,\n     hill.spawn_interval=300");
}

TEST_F(Panel, CountsWaitForTheNextRefreshCommandsShowAtOnce)
{
    ColonyStatus status = sampleStatus();
    panel.update(status, history, sf::milliseconds(1000));
    const std::string first = panel.text();
    EXPECT_FALSE(panel.refreshDue(sf::milliseconds(1199)));
    EXPECT_TRUE(panel.refreshDue(sf::milliseconds(1200)));

    struct Step
    {
        const char* what;
        int atMs;
        void (*change)(ColonyStatus&);
        bool shown;
    };
    const Step steps[] = {
        {"a tick 50 ms later", 1050, [](ColonyStatus& s) { ++s.tick; }, false},
        {"the measured rate", 1150, [](ColonyStatus& s) { s.reachedTicksPerSecond = 40; }, false},
        {"a refresh is due", 1200, [](ColonyStatus& s) { ++s.liveAnts; }, true},
        {"pause", 1210, [](ColonyStatus& s) { s.running = false; }, true},
        {"speed", 1220, [](ColonyStatus& s) { s.ticksPerSecond = 70; }, true},
        {"a selection", 1230, [](ColonyStatus& s) { s.selectedAnts = 1; }, true},
        {"hunger, soon after", 1240, [](ColonyStatus& s) { ++s.selectedHunger; }, false},
        {"nothing new, later", 2000, [](ColonyStatus&) {}, true}, // the waiting hunger
    };
    std::string before = first;
    for (const Step& step : steps)
    {
        step.change(status);
        panel.update(status, history, sf::milliseconds(step.atMs));
        EXPECT_EQ(panel.text() != before, step.shown) << step.what;
        before = panel.text();
    }
    EXPECT_NE(before.find("Tick 1201   paused"), std::string::npos);
    EXPECT_NE(before.find("hunger 1%"), std::string::npos);
}

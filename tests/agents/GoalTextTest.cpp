/*
 * Checks the text a goal gives through toString while an ant carries it out, subgoals included. A
 * table row holds a goal maker, a start, an optional pile and the hill's store; the loop builds a
 * fresh graph from it, hands the goal to one ant, ticks that ant and compares the texts seen with
 * the expected ones.
 */
#include "agents/AntEat.hpp"
#include "agents/AntExplore.hpp"
#include "agents/AntFindFood.hpp"
#include "agents/AntForage.hpp"
#include "agents/AntGoHome.hpp"
#include "support/GoalFixture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace orvik;
using orvik::fixtures::GoalGraph;

// Each goal is run as the ant's top-level goal on a three-node line (hill on
// the first node) until it completes; its text is read before the first tick
// and after every tick, and consecutive repeats are collapsed.
TEST(GoalText, DescribesTheActiveChainThroughEachGoalsLife)
{
    struct Case
    {
        const char* what;
        // A maker instead of a goal, because the table is const and a unique_ptr could not be
        // moved out of it.
        std::function<std::unique_ptr<AntGoal>()> make;
        std::uint32_t startColumn;
        int pileColumn; // -1: no food on the field
        // Food in the hill at the start: with 0 AntEat goes on from home to find food, with 1 it
        // completes there.
        std::uint32_t store;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"forage trip",
         [] { return std::make_unique<AntForage>(); },
         0,
         2,
         0,
         {"AntForage | Subgoal: AntFindFood", "AntForage | Subgoal: AntFindFood | Subgoal: AntMoveToNode",
          "AntForage | Subgoal: AntGoHome",
          "AntForage | Subgoal: AntGoHome | Subgoal: AntFollowPath | Subgoal: AntMoveToNode"}},
        {"eat at home from an empty store",
         [] { return std::make_unique<AntEat>(); },
         0,
         2,
         0,
         {"AntEat | Subgoal: AntGoHome", "AntEat | Subgoal: AntGoHome | Subgoal: AntFollowPath",
          "AntEat | Subgoal: AntFindFood", "AntEat | Subgoal: AntFindFood | Subgoal: AntMoveToNode"}},
        {"eat after walking home to a stocked store",
         [] { return std::make_unique<AntEat>(); },
         1,
         -1,
         1,
         {"AntEat | Subgoal: AntGoHome",
          "AntEat | Subgoal: AntGoHome | Subgoal: AntFollowPath | Subgoal: AntMoveToNode"}},
        {"explore",
         [] { return std::make_unique<AntExplore>(); },
         0,
         -1,
         0,
         {"AntExplore", "AntExplore | Subgoal: AntMoveToNode"}},
        {"go home",
         [] { return std::make_unique<AntGoHome>(); },
         2,
         -1,
         0,
         {"AntGoHome", "AntGoHome | Subgoal: AntFollowPath | Subgoal: AntMoveToNode"}},
        {"find food",
         [] { return std::make_unique<AntFindFood>(); },
         0,
         1,
         0,
         {"AntFindFood", "AntFindFood | Subgoal: AntMoveToNode"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        GoalGraph graph(1, 3);
        graph.linkGrid(false);
        graph.hill->food = c.store;
        // The test also guards the cast, which would turn -1 into column 4294967295.
        if (c.pileColumn >= 0)
            graph.addPile(graph.node(0, static_cast<std::uint32_t>(c.pileColumn)), 50);
        Ant& ant = graph.addAnt(graph.node(0, c.startColumn));
        ant.goal = c.make();

        // Starting with one entry keeps texts.back() valid in the loop.
        std::vector<std::string> texts{ant.goal->toString()};
        std::uint32_t tick = 0;
        // The cap makes a goal that never completes fail the assertion below instead of hanging
        // the test.
        while (!ant.goal->isComplete() && tick < 5000)
        {
            fixtures::tickAnt(ant, tick++);
            // Only the last text is compared, so a return to an earlier one is recorded again.
            if (ant.goal->toString() != texts.back())
                texts.push_back(ant.goal->toString());
        }
        ASSERT_TRUE(ant.goal->isComplete());
        EXPECT_EQ(texts, c.texts);
    }
}

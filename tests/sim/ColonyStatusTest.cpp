// The status panel's numbers come from one read of the simulator; they must
// agree with the headless runner's counts of the same world, tick by tick.
#include "sim/ColonyStatus.hpp"

#include "agents/Ant.hpp"
#include "sim/ColonySnapshot.hpp"
#include "support/ConsoleCapture.hpp"
#include "support/WorldFixture.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace orvik;

namespace
{
// The ant's goal text, "AntForage | Subgoal: AntFindFood", as a chain.
std::string goalChain(const Ant& ant)
{
    std::string text = ant.goal->toString();
    const std::string subgoal = " | Subgoal: ";
    for (std::size_t at = text.find(subgoal); at != std::string::npos; at = text.find(subgoal, at))
        text.replace(at, subgoal.size(), " > ");
    return text;
}
} // namespace

TEST(ColonyStatus, AgreesWithTheColonyCountsAsTheRunGoesOn)
{
    fixtures::SeededSimulation sim(42);
    Simulator& simulator = sim.simulator;
    World& world = sim.world();
    world.ants[7]->selected = true;
    world.ants[2]->selected = true;

    ColonyStatus status;
    for (const std::uint32_t until : {0u, 1u, 2u, 60u, 600u, 3000u, 6000u})
    {
        sim.run(until - simulator.tickCount);
        // Starving takes longer than this run: two deaths by hand, one of
        // them the first selected ant.
        if (until == 600)
        {
            world.ants[2]->die();
            world.ants[11]->die();
        }
        status.read(simulator);
        const ColonySnapshot counts = ColonySnapshot::take(world, simulator.tickCount);
        SCOPED_TRACE("after tick " + std::to_string(until));
        EXPECT_EQ(status.tick, until);
        EXPECT_EQ(status.liveAnts, counts.live);
        EXPECT_EQ(status.deadAnts, counts.ants - counts.live);
        EXPECT_EQ(status.storeFood, counts.store);
        EXPECT_EQ(status.pileFood, counts.pileFood);
        EXPECT_TRUE(status.running);
        EXPECT_EQ(status.ticksPerSecond, 60u);

        // The first selected ant in list order speaks for the selection.
        const Ant& first = *world.ants[2];
        EXPECT_EQ(status.selectedAnts, 2u);
        EXPECT_EQ(status.selectedHunger, first.hunger.level);
        EXPECT_EQ(status.selectedDead, first.dead);
        EXPECT_EQ(status.selectedGoals, goalChain(first));
    }
    EXPECT_TRUE(status.selectedDead);
    EXPECT_GE(status.deadAnts, 2u);
    EXPECT_EQ(status.reachedTicksPerSecond, 0u) << "left to the meter";
}

TEST(ColonyStatus, FollowsPauseSpeedAndSelection)
{
    fixtures::SeededSimulation sim(7);
    Simulator& simulator = sim.simulator;
    simulator.pause();
    simulator.increaseSpeed();
    sim.world().ants[4]->selected = true;

    ColonyStatus status;
    status.read(simulator);
    EXPECT_FALSE(status.running);
    EXPECT_EQ(status.ticksPerSecond, 70u);
    EXPECT_EQ(status.selectedAnts, 1u);
    EXPECT_FALSE(status.selectedGoals.empty());

    // A read starts from nothing: the old selection does not linger.
    sim.world().ants[4]->selected = false;
    const ColonyStatus before = status;
    status.read(simulator);
    EXPECT_NE(status, before);
    EXPECT_EQ(status.selectedAnts, 0u);
    EXPECT_EQ(status.selectedHunger, 0u);
    EXPECT_TRUE(status.selectedGoals.empty());
}

TEST(ColonyStatus, SimulatorWithoutWorldReadsAsEmpty)
{
    GuiEventManager events;
    Simulator simulator(events);
    ColonyStatus status;
    status.liveAnts = 5;
    status.selectedGoals = "AntEat";
    status.read(simulator);
    ColonyStatus empty;
    empty.ticksPerSecond = 60; // the setting needs no world
    EXPECT_EQ(status, empty);
}

#include "agents/Ant.hpp"
#include "support/ColonyChecks.hpp"
#include "support/WorldFixture.hpp"
#include "world/AntFoodPile.hpp"
#include "world/AntHome.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace orvik;

namespace
{
// Far enough in that ants are out walking and some carry food.
constexpr std::uint32_t warmUpTicks = 3000;
constexpr std::uint32_t seed = 7;

Ant& firstLiveAnt(World& world)
{
    for (auto& ant : world.ants)
        if (!ant->dead)
            return *ant;
    throw std::logic_error("no live ant");
}

AntFoodPile& fullestPile(World& world)
{
    AntFoodPile* fullest = world.foodPiles.front().get();
    for (auto& pile : world.foodPiles)
        if (pile->amount > fullest->amount)
            fullest = pile.get();
    return *fullest;
}
} // namespace

TEST(ColonyChecks, HealthyColonyPassesAtStartAndAfterTicking)
{
    fixtures::SeededSimulation sim(seed);
    checks::ColonyChecks checks(sim.world());
    EXPECT_GT(checks.initialFood(), 0u);
    EXPECT_EQ(checks.check(sim.world()), "");
    sim.run(warmUpTicks);
    EXPECT_EQ(checks.check(sim.world()), "");
    EXPECT_GT(checks.largestOffset(), 0.0f) << "ants should be off centre while walking";
}

// Each fault, planted in a colony that was healthy, is found and named.
TEST(ColonyChecks, FindsEachPlantedFault)
{
    Node stray(5000, 5000, 50, 50);
    struct Case
    {
        const char* name;
        std::function<void(World&)> plant;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"food appears in the store", [](World& w) { ++w.antHills.front()->food; }, "food not conserved"},
        {"an ant carries food from nowhere",
         [](World& w) {
             for (auto& ant : w.ants)
                 if (!ant->hasFood)
                 {
                     ant->hasFood = true;
                     return;
                 }
         },
         "food not conserved"},
        {"a pile loses food to no one", [](World& w) { --fullestPile(w).amount; }, "food not conserved"},
        {"an ant stands on a node outside the world", [&](World& w) { w.ants.front()->currentNode = &stray; },
         "not one of the world's nodes"},
        {"an ant strays from its node",
         [](World& w) {
             Ant& ant = *w.ants.front();
             ant.position = {static_cast<float>(ant.currentNode->x) + 300.f,
                             static_cast<float>(ant.currentNode->y)};
         },
         "off the graph"},
        {"a node keeps an emptied pile",
         [](World& w) {
             // Emptied behind the pile's back, so the node still links it.
             fullestPile(w).amount = 0;
         },
         "links an empty pile"},
        {"a live ant loses its goal", [](World& w) { firstLiveAnt(w).goal.reset(); }, "without a goal"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        fixtures::SeededSimulation sim(seed);
        checks::ColonyChecks checks(sim.world());
        sim.run(warmUpTicks);
        ASSERT_EQ(checks.check(sim.world()), "");
        c.plant(sim.world());
        EXPECT_NE(checks.check(sim.world()).find(c.expected), std::string::npos) << checks.check(sim.world());
    }
}

TEST(ColonyChecks, DistanceToSegment)
{
    struct Case
    {
        sf::Vector2f point, a, b;
        float expected;
    };
    const std::vector<Case> cases = {
        {{50, 0}, {0, 0}, {100, 0}, 0.f},     // on the segment
        {{50, 30}, {0, 0}, {100, 0}, 30.f},   // beside it
        {{-30, 40}, {0, 0}, {100, 0}, 50.f},  // behind the start: to the end point
        {{130, -40}, {0, 0}, {100, 0}, 50.f}, // past the end
        {{3, 4}, {0, 0}, {0, 0}, 5.f},        // a segment of no length
        {{100, 0}, {0, 0}, {100, 100}, 70.710678f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(checks::distanceToSegment(c.point, c.a, c.b), c.expected, 1e-4f)
            << "(" << c.point.x << "," << c.point.y << ")";
}

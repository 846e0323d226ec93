#include "support/WorldFixture.hpp"
#include "world/AntFoodPile.hpp"
#include "world/AntHome.hpp"

#include <gtest/gtest.h>

using namespace orvik;

TEST(RandomWorld, SeedsGiveTheKnownWorlds)
{
    struct Case
    {
        std::uint32_t seed;
        std::uint32_t hillRow, hillColumn;
        std::size_t piles, rocks, ants;
    };
    const Case cases[] = {{42, 27, 29, 11, 11, 59}, {0, 23, 16, 15, 23, 51}, {1, 13, 18, 5, 47, 55}};
    for (const Case& c : cases)
    {
        fixtures::SeededSimulation sim(c.seed);
        World& world = sim.world();
        EXPECT_EQ(world.antHills.front()->node->row, c.hillRow) << c.seed;
        EXPECT_EQ(world.antHills.front()->node->column, c.hillColumn) << c.seed;
        EXPECT_EQ(world.foodPiles.size(), c.piles) << c.seed;
        EXPECT_EQ(world.rocks.size(), c.rocks) << c.seed;
        EXPECT_EQ(world.ants.size(), c.ants) << c.seed;
    }
}

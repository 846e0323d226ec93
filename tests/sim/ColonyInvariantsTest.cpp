#include "agents/Ant.hpp"
#include "support/WorldFixture.hpp"
#include "world/AntFoodPile.hpp"
#include "world/AntHome.hpp"
#include "world/Edge.hpp"
#include "world/RandomSource.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

using namespace orvik;

namespace
{
constexpr std::uint32_t runTicks = 20000;
constexpr std::uint32_t checkEvery = 1000;
// An arriving ant's 24x24 image, turned about (24/1.9, 24/1.9), reaches at
// most 17.9 units from the ant per axis; it overlaps the node's 6x6 square,
// so the ant stops within 21 units per axis, under 30 in distance.
constexpr float arrivalReach = 30.f;

struct Checkpoint
{
    std::uint32_t tick;
    std::size_t ants;
    std::uint32_t store;
    std::uint64_t digest;

    bool operator==(const Checkpoint& other) const
    {
        return tick == other.tick && ants == other.ants && store == other.store && digest == other.digest;
    }
};

class Digest
{
public:
    void add(std::uint64_t value)
    {
        for (int i = 0; i < 8; ++i)
        {
            hash ^= (value >> (8 * i)) & 0xff;
            hash *= 1099511628211ull;
        }
    }
    void add(float value)
    {
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        add(static_cast<std::uint64_t>(bits));
    }
    std::uint64_t value() const { return hash; }

private:
    std::uint64_t hash = 14695981039346656037ull;
};

sf::Vector2f centreOf(const Node& node)
{
    return {static_cast<float>(node.x), static_cast<float>(node.y)};
}

float distance(sf::Vector2f a, sf::Vector2f b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

bool linked(const Node& from, const Node& to)
{
    return std::any_of(from.edges.begin(), from.edges.end(),
                       [&](const std::shared_ptr<Edge>& edge) { return edge->getOtherNode(from) == &to; });
}

// The ant walks in straight lines toward neighbours of its current node,
// starting where it stood: at most arrivalReach from the node, or on an
// earlier such line when a hungry search gave up mid-edge. Either way it
// stays inside the box spanned by the node and its neighbours, widened by
// arrivalReach.
bool withinNeighbourhood(sf::Vector2f position, const Node& node)
{
    float left = static_cast<float>(node.x), right = left;
    float top = static_cast<float>(node.y), bottom = top;
    for (const std::shared_ptr<Edge>& edge : node.edges)
    {
        const Node* other = edge->getOtherNode(node);
        left = std::min(left, static_cast<float>(other->x));
        right = std::max(right, static_cast<float>(other->x));
        top = std::min(top, static_cast<float>(other->y));
        bottom = std::max(bottom, static_cast<float>(other->y));
    }
    return position.x >= left - arrivalReach && position.x <= right + arrivalReach &&
           position.y >= top - arrivalReach && position.y <= bottom + arrivalReach;
}

class ColonyRun
{
public:
    explicit ColonyRun(std::uint32_t seed) : sim(seed)
    {
        initialFood = foodInPiles();
        remember();
    }

    // Ticks the world, checking every ant's movement each tick and the
    // colony's books every checkEvery ticks. Stops at the first violation.
    void run(std::vector<Checkpoint>& checkpoints)
    {
        for (std::uint32_t done = 1; done <= runTicks; ++done)
        {
            sim.simulator.tick();
            ASSERT_NO_FATAL_FAILURE(checkMovement());
            if (done % checkEvery == 0)
            {
                ASSERT_NO_FATAL_FAILURE(checkBooks());
                checkpoints.push_back(checkpoint());
            }
        }
        EXPECT_GT(initialFood, foodInPiles()) << "the colony never took any food";
        EXPECT_GT(moves, 0u);
    }

private:
    struct Seen
    {
        sf::Vector2f position;
        const Node* node;
        bool dead;
    };

    World& world() { return sim.world(); }
    AntHome& hill() { return *world().antHills.front(); }

    std::uint64_t foodInPiles()
    {
        std::uint64_t sum = 0;
        for (const auto& pile : world().foodPiles)
            sum += pile->amount;
        return sum;
    }

    void remember()
    {
        seen.clear();
        for (const auto& ant : world().ants)
            seen.push_back({ant->position, ant->currentNode, ant->dead});
    }

    void checkMovement()
    {
        const std::uint32_t tick = sim.simulator.tickCount - 1;
        const auto& ants = world().ants;
        ASSERT_GE(ants.size(), seen.size()) << "ants are never removed";
        for (std::size_t i = 0; i < ants.size(); ++i)
        {
            const Ant& ant = *ants[i];
            if (i >= seen.size())
            {
                ASSERT_EQ(ant.currentNode, hill().node) << "tick " << tick << ": a new ant starts on the hill";
                ASSERT_EQ(ant.position, centreOf(*hill().node));
                continue;
            }
            const Seen& before = seen[i];
            const float step = distance(ant.position, before.position);
            if (before.dead)
            {
                ASSERT_EQ(ant.position, before.position) << "tick " << tick << ": ant " << i << " moved after death";
                ASSERT_EQ(ant.currentNode, before.node);
                continue;
            }
            ASSERT_TRUE(step == 0.f || std::fabs(step - ant.speed) < 1e-2f)
                << "tick " << tick << ": ant " << i << " moved " << step;
            if (step > 0)
                ++moves;
            if (ant.currentNode != before.node)
            {
                ASSERT_TRUE(linked(*before.node, *ant.currentNode))
                    << "tick " << tick << ": ant " << i << " jumped from " << before.node->toString() << " to "
                    << ant.currentNode->toString();
                ASSERT_EQ(step, 0.f) << "tick " << tick << ": the arrival update does not move the ant";
                ASSERT_LE(distance(ant.position, centreOf(*ant.currentNode)), arrivalReach)
                    << "tick " << tick << ": ant " << i << " arrived far from " << ant.currentNode->toString();
            }
        }
        remember();
    }

    void checkBooks()
    {
        const std::uint32_t tick = sim.simulator.tickCount;
        const std::vector<Node>& nodes = world().nodes;
        std::uint64_t carried = 0;
        for (const auto& ant : world().ants)
        {
            const Node* node = ant->currentNode;
            ASSERT_TRUE(node >= nodes.data() && node < nodes.data() + nodes.size())
                << "tick " << tick << ": current node outside the world";
            ASSERT_TRUE(withinNeighbourhood(ant->position, *node))
                << "tick " << tick << ": ant at (" << ant->position.x << "," << ant->position.y << ") strays from "
                << node->toString();
            if (ant->hasFood)
                ++carried;
        }
        const std::uint64_t accounted =
            foodInPiles() + hill().food + carried + hill().mealsEaten + hill().antsBorn;
        ASSERT_EQ(accounted, initialFood) << "tick " << tick << ": piles " << foodInPiles() << ", store "
                                          << hill().food << ", carried " << carried << ", eaten "
                                          << hill().mealsEaten << ", born " << hill().antsBorn;

        for (const Node& node : nodes)
        {
            if (!node.foodPile)
                continue;
            ASSERT_GT(node.foodPile->amount, 0u) << "tick " << tick << ": empty pile on " << node.toString();
            ASSERT_EQ(node.foodPile->node, &node);
        }
        for (const auto& pile : world().foodPiles)
        {
            if (pile->amount > 0)
            {
                ASSERT_EQ(pile->node->foodPile, pile.get()) << "tick " << tick << ": pile lost its node";
            }
        }
    }

    Checkpoint checkpoint()
    {
        Digest digest;
        const std::vector<Node>& nodes = world().nodes;
        for (const auto& ant : world().ants)
        {
            digest.add(ant->position.x);
            digest.add(ant->position.y);
            digest.add(static_cast<std::uint64_t>(ant->currentNode - nodes.data()));
            digest.add(static_cast<std::uint64_t>(ant->hunger.level));
            digest.add(static_cast<std::uint64_t>(ant->hunger.nextIncreaseTick));
            digest.add(static_cast<std::uint64_t>(ant->hasFood) | (static_cast<std::uint64_t>(ant->dead) << 1));
            digest.add(static_cast<std::uint64_t>(ant->foodMemory.size()));
        }
        for (const auto& pile : world().foodPiles)
            digest.add(static_cast<std::uint64_t>(pile->amount));
        for (const Node& node : nodes)
            for (const std::shared_ptr<Edge>& edge : node.edges)
                digest.add((static_cast<std::uint64_t>(edge->pheromone) << 32) | edge->pheromoneTick);
        digest.add(static_cast<std::uint64_t>(hill().antsBorn));
        digest.add(static_cast<std::uint64_t>(hill().mealsEaten));
        // The next draw, taken from a copy so the run is not disturbed.
        std::mt19937 engine = randomEngine;
        digest.add(static_cast<std::uint64_t>(engine()));
        return {sim.simulator.tickCount, world().ants.size(), hill().food, digest.value()};
    }

    fixtures::SeededSimulation sim;
    std::uint64_t initialFood = 0;
    std::vector<Seen> seen;
    std::uint64_t moves = 0;
};

std::vector<Checkpoint> runColony(std::uint32_t seed)
{
    std::vector<Checkpoint> checkpoints;
    ColonyRun(seed).run(checkpoints);
    return checkpoints;
}
} // namespace

TEST(ColonyInvariants, SameSeedRunsAgreeAtEveryCheckpoint)
{
    const std::vector<Checkpoint> first = runColony(42);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(first.size(), runTicks / checkEvery);
    const std::vector<Checkpoint> second = runColony(42);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(second.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i)
    {
        ASSERT_TRUE(first[i] == second[i])
            << "runs part at tick " << first[i].tick << ": ants " << first[i].ants << " vs " << second[i].ants
            << ", store " << first[i].store << " vs " << second[i].store;
    }
}

class ColonyInvariantsSeed : public testing::TestWithParam<std::uint32_t>
{
};

TEST_P(ColonyInvariantsSeed, BooksBalanceAndAntsStayOnTheGraph)
{
    const std::vector<Checkpoint> checkpoints = runColony(GetParam());
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(checkpoints.size(), runTicks / checkEvery);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ColonyInvariantsSeed, testing::Values(7u, 1234u));

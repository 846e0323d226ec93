#include "support/ColonyChecks.hpp"

#include "agents/Ant.hpp"
#include "world/AntFoodPile.hpp"
#include "world/AntHome.hpp"
#include "world/Edge.hpp"
#include "world/Node.hpp"
#include "world/World.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <sstream>

namespace orvik::checks
{
namespace
{
sf::Vector2f centreOf(const Node& node)
{
    return {static_cast<float>(node.x), static_cast<float>(node.y)};
}

// Pointers into different objects are ordered only by std::less.
template <typename T>
bool pointsInto(const T* pointer, const T* first, std::size_t count)
{
    const std::less<const T*> before;
    return !before(pointer, first) && before(pointer, first + count);
}

std::string describe(const Ant& ant, std::size_t index)
{
    std::ostringstream text;
    text << "ant " << index << (ant.dead ? " (dead)" : "") << " at (" << ant.position.x << ", " << ant.position.y
         << ")";
    return text.str();
}
} // namespace

float distanceToSegment(sf::Vector2f point, sf::Vector2f a, sf::Vector2f b)
{
    const sf::Vector2f along = b - a;
    const sf::Vector2f fromA = point - a;
    const float length2 = along.x * along.x + along.y * along.y;
    float t = length2 > 0.0f ? (fromA.x * along.x + fromA.y * along.y) / length2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const sf::Vector2f nearest = a + along * t;
    return std::hypot(point.x - nearest.x, point.y - nearest.y);
}

float offsetFromGraph(const Ant& ant)
{
    const Node& node = *ant.currentNode;
    const sf::Vector2f centre = centreOf(node);
    float best = std::hypot(ant.position.x - centre.x, ant.position.y - centre.y);
    for (const std::shared_ptr<Edge>& edge : node.edges)
        if (const Node* other = edge->getOtherNode(node))
            best = std::min(best, distanceToSegment(ant.position, centre, centreOf(*other)));
    return best;
}

ColonyChecks::ColonyChecks(const World& world)
{
    for (const std::unique_ptr<AntFoodPile>& pile : world.foodPiles)
        startingFood += pile->amount;
}

std::string ColonyChecks::check(const World& world)
{
    std::string fault = checkAntsOnGraph(world);
    if (fault.empty())
        fault = checkPileLinks(world);
    if (fault.empty())
        fault = checkFoodConserved(world);
    if (fault.empty())
        fault = checkGoals(world);
    return fault;
}

std::string ColonyChecks::checkFoodConserved(const World& world) const
{
    std::uint64_t inPiles = 0, stored = 0, carried = 0, eaten = 0, born = 0;
    for (const std::unique_ptr<AntFoodPile>& pile : world.foodPiles)
        inPiles += pile->amount;
    for (const std::unique_ptr<AntHome>& hill : world.antHills)
    {
        stored += hill->food;
        eaten += hill->mealsEaten;
        born += hill->antsBorn;
    }
    for (const std::unique_ptr<Ant>& ant : world.ants)
        if (ant->hasFood)
            ++carried;
    const std::uint64_t accounted = inPiles + stored + carried + eaten + born;
    if (accounted == startingFood)
        return {};
    std::ostringstream text;
    text << "food not conserved: started with " << startingFood << ", now " << accounted << " (piles " << inPiles
         << " + store " << stored << " + carried " << carried << " + eaten " << eaten << " + born " << born << ")";
    return text.str();
}

std::string ColonyChecks::checkAntsOnGraph(const World& world)
{
    for (std::size_t i = 0; i < world.ants.size(); ++i)
    {
        const Ant& ant = *world.ants[i];
        if (!ant.currentNode || !pointsInto<Node>(ant.currentNode, world.nodes.data(), world.nodes.size()))
            return describe(ant, i) + ": current node is not one of the world's nodes";
        const bool knownHill =
            std::any_of(world.antHills.begin(), world.antHills.end(),
                        [&](const std::unique_ptr<AntHome>& hill) { return hill.get() == ant.home; });
        if (!knownHill)
            return describe(ant, i) + ": its hill is not the world's";
        const float offset = offsetFromGraph(ant);
        if (!(offset <= positionTolerance)) // NaN fails too
        {
            std::ostringstream text;
            text << describe(ant, i) << ": " << offset << " units off the graph around node "
                 << ant.currentNode->toString() << " (tolerance " << positionTolerance << ")";
            return text.str();
        }
        maxOffset = std::max(maxOffset, offset);
    }
    return {};
}

std::string ColonyChecks::checkPileLinks(const World& world)
{
    for (const Node& node : world.nodes)
    {
        const AntFoodPile* pile = node.foodPile;
        if (!pile)
            continue;
        const bool known =
            std::any_of(world.foodPiles.begin(), world.foodPiles.end(),
                        [&](const std::unique_ptr<AntFoodPile>& owned) { return owned.get() == pile; });
        if (!known)
            return "node " + node.toString() + " links a pile the world no longer holds";
        if (pile->node != &node)
            return "node " + node.toString() + " links a pile that lies on another node";
        if (pile->amount == 0)
            return "node " + node.toString() + " links an empty pile";
    }
    return {};
}

std::string ColonyChecks::checkGoals(const World& world)
{
    for (std::size_t i = 0; i < world.ants.size(); ++i)
    {
        const Ant& ant = *world.ants[i];
        if (!ant.dead && !ant.goal)
            return describe(ant, i) + ": a live ant without a goal";
    }
    return {};
}
} // namespace orvik::checks

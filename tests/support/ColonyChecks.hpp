#ifndef ORVIK_TESTS_COLONY_CHECKS_HPP
#define ORVIK_TESTS_COLONY_CHECKS_HPP

#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace orvik
{
class Ant;
class Node;
class World;
} // namespace orvik

namespace orvik::checks
{
// Where an ant may stand. It walks in a straight line from where it stands
// toward the centre of a neighbour of its current node and stops as soon as
// its image's bounds touch the 6x6 square around that centre. The 24x24 image
// turns about (24/1.9, 24/1.9), so its bounds reach at most 17.9 units from
// the ant per axis: it arrives within 20.9 units per axis of the centre, 29.6
// in distance.

// Distance from the centre of the node an ant has just arrived at: the 29.6
// above, rounded up.
constexpr float arrivalReach = 30.0f;

// How far, per axis, an ant may stand outside the box spanned by its current
// node and the node's neighbours. Every walk starts where an arrival (within
// 20.9 per axis of the node) or an earlier walk left the ant and heads for a
// neighbour's centre, so 20.9 would do; 30 leaves room to spare.
constexpr float neighbourhoodMargin = 30.0f;

// Distance from the nearest line between an ant's current node and one of its
// neighbours. A walk that starts on arrival stays within the 29.6 of its
// line; a hungry search may give up mid-edge and turn toward another
// neighbour, cutting a corner that the bound does not cover, hence the 2.4
// units above it. The 202-seed sweep stays within 22.7.
constexpr float graphOffsetTolerance = 32.0f;

// Distance from `point` to the segment from `a` to `b`.
float distanceToSegment(sf::Vector2f point, sf::Vector2f a, sf::Vector2f b);

// Distance from the ant to the nearest line between its current node and a
// neighbour (to the node itself when it has none). The node must be valid.
float offsetFromGraph(const Ant& ant);

// Where the colony's food is. Every unit the piles held at the start is in
// one of these places: a pile, the hill's store, carried by an ant (dead ones
// too), eaten, or turned into an ant.
struct FoodBooks
{
    std::uint64_t inPiles = 0;
    std::uint64_t stored = 0;
    std::uint64_t carried = 0;
    std::uint64_t eaten = 0;
    std::uint64_t born = 0;

    std::uint64_t total() const { return inPiles + stored + carried + eaten + born; }
};

FoodBooks foodBooksOf(const World& world);

// Empty when `books` account for exactly `startingFood`, else one line.
std::string checkFoodConserved(const FoodBooks& books, std::uint64_t startingFood);

// The colony's invariants, checked against the world as it was when the
// checker was made (right after generation, before the first tick, or at
// any later tick). Each check returns an empty string when it holds, else
// one line naming the first fault found.
class ColonyChecks
{
public:
    explicit ColonyChecks(const World& world);

    // Everything that must hold at any tick: the checks below but
    // checkSteps, in order; the first fault wins.
    std::string check(const World& world);

    // The food the piles held when the checker was made is all accounted for.
    std::string checkFoodConserved(const World& world) const;
    // Every ant's node is one of the world's nodes, its hill is the world's,
    // it stands within graphOffsetTolerance of the lines around its node and
    // within neighbourhoodMargin of the box spanned by the node and its
    // neighbours. Records the largest offset from the lines.
    std::string checkAntsOnGraph(const World& world);
    // A node links only a pile of the world that lies on it and still has
    // food; a pile that still has food is linked by its node.
    static std::string checkPileLinks(const World& world);
    // Every live ant has a top-level goal.
    static std::string checkGoals(const World& world);

    // What one tick did to every ant since the last call (or since the checker
    // was made): no ant is removed; a new ant starts at its hill's centre; a
    // dead ant does not move; a live one stays or moves by its speed; it
    // changes node only to a neighbour, without moving, and arrives within
    // arrivalReach of the new node's centre. Call it after every tick.
    std::string checkSteps(const World& world);

    std::uint64_t initialFood() const { return startingFood; }
    // The largest distance of an ant from the graph seen by checkAntsOnGraph.
    float largestOffset() const { return maxOffset; }
    // How many times checkSteps saw a live ant move.
    std::uint64_t stepsSeen() const { return steps; }

private:
    struct Seen
    {
        sf::Vector2f position;
        const Node* node;
        bool dead;
    };
    void remember(const World& world);

    std::uint64_t startingFood = 0;
    float maxOffset = 0.0f;
    std::vector<Seen> seen;
    std::uint64_t steps = 0;
};
} // namespace orvik::checks

#endif

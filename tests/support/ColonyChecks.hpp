#ifndef ORVIK_TESTS_COLONY_CHECKS_HPP
#define ORVIK_TESTS_COLONY_CHECKS_HPP

#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <string>

namespace orvik
{
class Ant;
class World;
} // namespace orvik

namespace orvik::checks
{
// How far an ant may stand from the lines joining its current node to the
// node's neighbours. It walks in a straight line from where it stands toward
// a neighbour and stops as soon as its image's bounds touch the 6x6 square
// around that node's centre. The 24x24 image turns about (24/1.9, 24/1.9), so
// its bounds reach at most 17.9 units from the ant per axis: it stops within
// 20.9 units per axis of the centre, 29.5 in distance, and every walk starts
// and ends that close to its line. The 202-seed sweep stays within 22.7.
constexpr float positionTolerance = 32.0f;

// Distance from `point` to the segment from `a` to `b`.
float distanceToSegment(sf::Vector2f point, sf::Vector2f a, sf::Vector2f b);

// Distance from the ant to the nearest line between its current node and a
// neighbour (to the node itself when it has none). The node must be valid.
float offsetFromGraph(const Ant& ant);

// The colony's invariants, checked against the food the piles held when the
// checker was made (right after generation, before the first tick). Each
// check returns an empty string when it holds, else one line naming the
// first fault found.
class ColonyChecks
{
public:
    explicit ColonyChecks(const World& world);

    // All checks below, in order; the first fault wins.
    std::string check(const World& world);

    // Every unit of food is somewhere: in a pile, in the hill's store, carried
    // by an ant (dead ones too), eaten, or turned into an ant.
    std::string checkFoodConserved(const World& world) const;
    // Every ant's node is one of the world's nodes, its hill is the world's,
    // and it stands within positionTolerance of the graph around its node.
    // Records the largest offset seen.
    std::string checkAntsOnGraph(const World& world);
    // A node links only a pile of the world that lies on it and still has food.
    static std::string checkPileLinks(const World& world);
    // Every live ant has a top-level goal.
    static std::string checkGoals(const World& world);

    std::uint64_t initialFood() const { return startingFood; }
    // The largest distance of an ant from the graph seen by checkAntsOnGraph.
    float largestOffset() const { return maxOffset; }

private:
    std::uint64_t startingFood = 0;
    float maxOffset = 0.0f;
};
} // namespace orvik::checks

#endif

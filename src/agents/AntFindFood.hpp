#ifndef ORVIK_ANT_FIND_FOOD_HPP
#define ORVIK_ANT_FIND_FOOD_HPP

#include "agents/AntGoal.hpp"
#include "agents/AntMoveToNode.hpp"
#include "agents/GoalSlot.hpp"
#include "path/Path.hpp"

namespace orvik
{
// Walks the graph one edge per step until the ant stands on food. Each step
// prefers the freshest pheromone trail, then a remembered food node, then a
// random destination. A hungry ant gives up after 20 steps.
class AntFindFood : public AntGoal
{
public:
    AntFindFood();

    void update(Ant& ant, std::uint32_t tick, AntPercept& percept) override;
    void drawRoute(Canvas& canvas, const Node* startNode) const override;
    AntGoal* activeSubgoal() const override;

    // The neighbour a trail at `node` leads back to (toward food), or null.
    static Node* followPheromone(const Node& node);

    GoalSlot<AntMoveToNode> moveGoal;
    bool foundFood = false;
    std::uint32_t hungrySteps = 0;
    Path path;
    Node* target = nullptr;

protected:
    bool goesOn() const override;

private:
    void takeStep(Ant& ant);
};
} // namespace orvik

#endif

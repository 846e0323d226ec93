#ifndef ORVIK_ANT_FOLLOW_PATH_HPP
#define ORVIK_ANT_FOLLOW_PATH_HPP

#include "agents/AntGoal.hpp"
#include "agents/AntMoveToNode.hpp"
#include "agents/GoalSlot.hpp"
#include "path/Path.hpp"

namespace orvik
{
// Plans a route once, at construction, and walks it one edge at a time with a
// single move goal re-aimed at each next node. Complete at once without a route.
class AntFollowPath : public AntGoal
{
public:
    AntFollowPath(Ant& agent, Node* destination, bool verbose);

    void update(Ant& agent, std::uint32_t tick, AntPercept& percept) override;
    void drawRoute(Canvas& canvas, const Node* startNode) const override;
    AntGoal* activeSubgoal() const override;

    GoalSlot<AntMoveToNode> subgoal;
    Path path;
    bool verbose;
};
} // namespace orvik

#endif

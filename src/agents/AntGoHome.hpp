#ifndef ORVIK_ANT_GO_HOME_HPP
#define ORVIK_ANT_GO_HOME_HPP

#include "agents/AntFollowPath.hpp"
#include "agents/AntGoal.hpp"
#include "agents/GoalSlot.hpp"

namespace orvik
{
// Walks the ant back to its hill's node; the parent acts once it is there.
class AntGoHome : public AntGoal
{
public:
    AntGoHome();

    void update(Ant& ant, std::uint32_t tick, AntPercept& percept) override;
    void drawRoute(Canvas& canvas, const Node* startNode) const override;
    AntGoal* activeSubgoal() const override;

    GoalSlot<AntFollowPath> followPath;
};
} // namespace orvik

#endif

#ifndef ORVIK_ANT_EXPLORE_HPP
#define ORVIK_ANT_EXPLORE_HPP

#include "agents/AntGoal.hpp"
#include "agents/AntMoveToNode.hpp"
#include "path/Path.hpp"

#include <memory>

namespace orvik
{
// Wanders to a random reachable node, one new move goal per step, then completes.
class AntExplore : public AntGoal
{
public:
    AntExplore();

    void update(Ant& ant, std::uint32_t tick, AntPercept& percept) override;
    void drawRoute(Canvas& canvas, const Node* startNode) const override;
    AntGoal* activeSubgoal() const override;

    Path path;
    std::unique_ptr<AntMoveToNode> moveGoal;
    bool verbose = false;

private:
    void startMove(Ant& ant);
};
} // namespace orvik

#endif

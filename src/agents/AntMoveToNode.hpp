#ifndef ORVIK_ANT_MOVE_TO_NODE_HPP
#define ORVIK_ANT_MOVE_TO_NODE_HPP

#include "agents/AntGoal.hpp"

namespace orvik
{
// Walks the ant in a straight line to one node, then makes it the ant's
// current node, remembers food there and, when carrying food, marks the edge
// just walked with pheromone. The only code that moves an ant.
class AntMoveToNode : public AntGoal
{
public:
    AntMoveToNode(Ant& agent, Node* target, bool verbose);

    void update(Ant& agent, std::uint32_t tick, AntPercept& percept) override;
    void drawRoute(Canvas& canvas, const Node* startNode) const override;

    // Turns the ant and its images toward `target`; sets the walking direction.
    void faceTarget(Ant& agent);
    // Sends a finished move on to the next node.
    void reaim(Ant& agent, Node* next);

    bool verbose;
    Node* target;

private:
    // Reads the target's position from its node once per target: the steps
    // of a walk then do not visit the node.
    void rememberTargetPosition();
    // Uses the remembered position.
    bool hasArrived(const Ant& agent) const;
    void arrive(Ant& agent, std::uint32_t tick);

    // The position of `positionOf`, the target it was read for.
    const Node* positionOf = nullptr;
    float targetX = 0;
    float targetY = 0;
};
} // namespace orvik

#endif

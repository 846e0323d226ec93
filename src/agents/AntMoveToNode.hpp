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

    // A step that ends farther than the returned distance on one axis from a
    // target at (`targetX`, `targetY`) leaves an ant with `reach` and `speed`
    // short of the arrival square. The plain bound, worked out from each
    // step's position, is 1 + (|x| + |y| + reach) * 1e-5 more than the reach
    // plus the square's half-side (or the step); this one is at least that
    // wherever the plain one would let the step through to the exact test,
    // so both settle the same steps, and it is worked out once per target.
    static float farDistance(float targetX, float targetY, float reach, float speed);

    bool verbose;
    Node* target;

private:
    // Reads the target's position from its node once per target: the steps
    // of a walk then do not visit the node. Works out `farther` for it too.
    void rememberTargetPosition(const Ant& agent);
    // Whether the ant stands farther than `farther` from the remembered
    // position on one axis, so that it cannot have arrived.
    bool farFromTarget(const Ant& agent) const;
    // A step of a new target or near the target: the exact arrival test,
    // then a step or the arrival. Kept out of the path every other step takes.
    [[gnu::noinline]] void updateNearTarget(Ant& agent, std::uint32_t tick);
    bool boundsMeetTarget(const Ant& agent) const;
    void step(Ant& agent);
    void arrive(Ant& agent, std::uint32_t tick);

    // The position of `positionOf`, the target it was read for.
    const Node* positionOf = nullptr;
    float targetX = 0;
    float targetY = 0;
    // `farDistance` for the target.
    float farther = 0;
#ifndef NDEBUG
    float reachUsed = 0;
    float speedUsed = 0;
#endif
};
} // namespace orvik

#endif

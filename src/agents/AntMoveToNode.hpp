#ifndef ORVIK_ANT_MOVE_TO_NODE_HPP
#define ORVIK_ANT_MOVE_TO_NODE_HPP

#include "agents/AntGoal.hpp"

namespace orvik
{
// Walks the ant in a straight line to one node, then makes it the ant's
// current node, remembers food there and, when carrying food, marks the edge
// just walked with pheromone. The only code that moves an ant.
//
// Nearly every tick of a walking ant reads it: aligned, what a step reads
// (its vtable, target and remembered position) is one cache line.
class alignas(64) AntMoveToNode : public AntGoal
{
public:
    AntMoveToNode(Ant& agent, Node* target, bool verbose);

    void update(Ant& agent, std::uint32_t tick, AntPercept& percept) override;
    void drawRoute(Canvas& canvas, const Node* startNode) const override;

    // Turns the ant and its images toward `target`; sets the walking direction.
    void faceTarget(Ant& agent);
    // Sends a finished move on to the next node.
    void reaim(Ant& agent, Node* next);

    // The distance on one axis from a target at (`targetX`, `targetY`)
    // beyond which an ant with `reach` and `speed` cannot meet the target's
    // arrival square, rounding included; worked out once per target.
    static float farDistance(float targetX, float targetY, float reach, float speed);
    // Whether the ant stands farther than `farDistance` from the target on
    // one axis, so that its bounds cannot meet the arrival square: the quick
    // answer that settles most steps without the exact test.
    bool farFromTarget(const Ant& agent) const;

    bool verbose;
    Node* target;

private:
    // Reads the target's position from its node once per target: the steps
    // of a walk then do not visit the node. Works out its far distance too.
    void rememberTargetPosition(const Ant& agent);
    // A step of a new target or near the target: the exact arrival test,
    // then a step or the arrival. Kept out of the path every other step takes.
    [[gnu::noinline]] void updateNearTarget(Ant& agent, std::uint32_t tick);
    bool boundsMeetTarget(const Ant& agent) const;
    void step(Ant& agent);
    void arrive(Ant& agent, std::uint32_t tick);

    // The target whose position and far distance are remembered below.
    const Node* rememberedTarget = nullptr;
    float targetX = 0;
    float targetY = 0;
    float farDistanceOfTarget = 0;
#ifndef NDEBUG
    float reachUsed = 0;
    float speedUsed = 0;
#endif
};
} // namespace orvik

#endif

#ifndef ORVIK_ANT_GOAL_HPP
#define ORVIK_ANT_GOAL_HPP

#include "agents/AntPercept.hpp"
#include "agents/Goal.hpp"

#include <cassert>
#include <string>

namespace orvik
{
class Ant;
class Canvas;

// Base of every ant goal: a completion flag and a name.
//
// Composite goals share one idiom: a goal whose active subgoal is unfinished
// hands it the tick (`forwardToActive`) and does nothing else; otherwise it
// acts itself. Text composes the same way through the active subgoal.
class AntGoal : public Goal<Ant, AntPercept>
{
public:
    explicit AntGoal(std::string goalName);

    bool isComplete() const final { return complete; }
    // Draws what drawRoute describes.
    void draw(sf::RenderTarget& target, sf::RenderStates states, const Node* startNode) const final;
    // The planned route, beginning at `startNode` (may be null), as lines on
    // `canvas`; nothing by default.
    virtual void drawRoute(Canvas& canvas, const Node* startNode) const;
    // The name, then " | Subgoal: " and the active subgoal's text, if any.
    std::string toString() const override;
    // The subgoal this goal hands its ticks to now; null for a leaf.
    virtual AntGoal* activeSubgoal() const;
    // The goal the next update of this one would reach: down the active
    // subgoals while each goal on the way would only hand the tick on, else
    // the first goal that would act itself. While that goal is unfinished and
    // no goal above it changes, updating it directly is the same as updating
    // this one.
    AntGoal* nextTickGoal()
    {
        assert(!leaf || !activeSubgoal());
        return leaf ? this : firstActingGoal();
    }

    bool complete = false;
    std::string name;

protected:
    // For a goal that never has subgoals (`activeSubgoal` always null): each
    // tick's shortcut then keeps it without asking.
    AntGoal(std::string goalName, bool leafGoal);

    // Hands the tick to the active subgoal when it is unfinished; true when
    // it did, so the caller does nothing else this tick.
    bool forwardToActive(Ant& ant, std::uint32_t tick, AntPercept& percept);
    // Whether the next update begins by handing the tick to an unfinished
    // active subgoal (true for the composite idiom); false where checks of
    // its own come first and would end the goal.
    virtual bool forwardsFirst() const;

private:
    AntGoal* firstActingGoal();

    bool leaf = false;
};
} // namespace orvik

#endif

#ifndef ORVIK_ANT_GOAL_HPP
#define ORVIK_ANT_GOAL_HPP

#include "agents/AntPercept.hpp"
#include "agents/Goal.hpp"
#include "common/LinePool.hpp"

#include <cassert>
#include <string>

namespace orvik
{
class Ant;
class Canvas;

// Base of every ant goal: a completion flag and a name.
//
// Composite goals share one idiom: every update begins with `handTickOn`,
// which ends a goal whose own conditions no longer hold (`goesOn`) and hands
// the tick to an unfinished active subgoal; only when it did neither does the
// goal act itself. Text composes the same way through the active subgoal.
class AntGoal : public Goal<Ant, AntPercept>
{
public:
    // Whether a goal can ever have subgoals; a leaf never does, so each
    // tick's shortcut keeps it without asking.
    enum class Subgoals
    {
        possible,
        never
    };

    explicit AntGoal(const char* goalName, Subgoals subgoals = Subgoals::possible);

    // Goals of every kind live in the line pool (see LinePool), or in the
    // storage of the goal that holds them (GoalSlot).
    static void* operator new(std::size_t bytes) { return LinePool::allocate(bytes); }
    static void* operator new(std::size_t bytes, std::align_val_t a) { return LinePool::allocate(bytes, std::size_t(a)); }
    static void* operator new(std::size_t, void* place) noexcept { return place; }
    static void operator delete(void* goal, std::size_t bytes) noexcept { LinePool::release(goal, bytes); }
    static void operator delete(void* goal, std::size_t bytes, std::align_val_t) noexcept { LinePool::release(goal, bytes); }
    static void operator delete(void*, void*) noexcept {}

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

private:
    bool leaf = false;

public:
    // A literal, the same for every goal of a kind: a string would stand
    // between the goal's vtable and its own fields, which every tick reads.
    const char* name;

protected:
    // Whether the goal's own conditions still hold. The one rule for both
    // ways a tick reaches a goal: `handTickOn` ends the goal when it fails,
    // and the tick shortcut hands a tick past the goal only while it holds.
    virtual bool goesOn() const;
    // How every update begins: ends the goal when `goesOn` fails, else hands
    // the tick to the active subgoal when that is unfinished. True when it
    // did either, so the caller does nothing else this tick.
    bool handTickOn(Ant& ant, std::uint32_t tick, AntPercept& percept);

private:
    AntGoal* firstActingGoal();
};
} // namespace orvik

#endif

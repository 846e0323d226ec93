/*
 * Passes a tick down a chain of nested goals to the one that has to act, and joins their names the
 * same way. handTickOn goes down through update calls, whereas firstActingGoal finds the end
 * directly; both depend on goesOn and the subgoal's completion, so their rules must stay alike.
 */
#include "agents/AntGoal.hpp"

#include "gui/TargetCanvas.hpp"

namespace orvik
{
AntGoal::AntGoal(const char* goalName, Subgoals subgoals)
    : leaf(subgoals == Subgoals::never), name(goalName)
{
}

void AntGoal::draw(sf::RenderTarget& target, sf::RenderStates states, const Node* startNode) const
{
    TargetCanvas canvas(target, states);
    drawRoute(canvas, startNode);
}

void AntGoal::drawRoute(Canvas&, const Node*) const
{
}

std::string AntGoal::toString() const
{
    const AntGoal* subgoal = activeSubgoal();
    return subgoal ? name + (" | Subgoal: " + subgoal->toString()) : std::string(name);
}

AntGoal* AntGoal::activeSubgoal() const
{
    return nullptr;
}

AntGoal* AntGoal::firstActingGoal()
{
    AntGoal* goal = this;
    for (;;)
    {
        AntGoal* subgoal = goal->activeSubgoal();
        // A goal whose goesOn fails must be updated itself, since that update is what sets its
        // complete flag.
        if (!subgoal || subgoal->isComplete() || !goal->goesOn())
            return goal;
        goal = subgoal;
    }
}

bool AntGoal::goesOn() const
{
    return !complete;
}

bool AntGoal::handTickOn(Ant& ant, std::uint32_t tick, AntPercept& percept)
{
    if (!goesOn())
    {
        complete = true;
        return true;
    }
    AntGoal* subgoal = activeSubgoal();
    if (!subgoal || subgoal->isComplete())
        return false;
    subgoal->update(ant, tick, percept);
    // True even if the subgoal finished in this call, so the parent acts one tick later at the
    // earliest.
    return true;
}
} // namespace orvik

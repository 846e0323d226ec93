#include "agents/AntGoal.hpp"

#include "gui/TargetCanvas.hpp"

namespace orvik
{
AntGoal::AntGoal(std::string goalName) : name(std::move(goalName))
{
}

AntGoal::AntGoal(std::string goalName, bool leafGoal) : name(std::move(goalName)), leaf(leafGoal)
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
    return subgoal ? name + " | Subgoal: " + subgoal->toString() : name;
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
        if (!subgoal || subgoal->isComplete() || !goal->forwardsFirst())
            return goal;
        goal = subgoal;
    }
}

bool AntGoal::forwardsFirst() const
{
    return true;
}

bool AntGoal::forwardToActive(Ant& ant, std::uint32_t tick, AntPercept& percept)
{
    AntGoal* subgoal = activeSubgoal();
    if (!subgoal || subgoal->isComplete())
        return false;
    subgoal->update(ant, tick, percept);
    return true;
}
} // namespace orvik

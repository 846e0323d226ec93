#include "agents/AntGoal.hpp"

namespace orvik
{
AntGoal::AntGoal(std::string goalName) : name(std::move(goalName))
{
}

void AntGoal::draw(sf::RenderTarget&, sf::RenderStates, const Node*) const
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

bool AntGoal::forwardToActive(Ant& ant, std::uint32_t tick, AntPercept& percept)
{
    AntGoal* subgoal = activeSubgoal();
    if (!subgoal || subgoal->isComplete())
        return false;
    subgoal->update(ant, tick, percept);
    return true;
}
} // namespace orvik

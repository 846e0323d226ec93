#include "agents/AntGoal.hpp"

namespace orvik
{
AntGoal::AntGoal(std::string goalName) : name(std::move(goalName))
{
}

bool AntGoal::isComplete() const
{
    return complete;
}

void AntGoal::draw(sf::RenderTarget&, sf::RenderStates, const Node*) const
{
}

std::string AntGoal::toString() const
{
    return name;
}

bool AntGoal::forwardToActive(AntGoal* subgoal, Ant& ant, std::uint32_t tick, AntPercept& percept)
{
    if (!subgoal || subgoal->isComplete())
        return false;
    subgoal->update(ant, tick, percept);
    return true;
}

std::string AntGoal::describeWith(const AntGoal* subgoal) const
{
    return subgoal ? name + " | Subgoal: " + subgoal->toString() : name;
}
} // namespace orvik

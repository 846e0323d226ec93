#include "agents/AntForage.hpp"

#include "agents/Ant.hpp"
#include "world/AntFoodPile.hpp"
#include "world/AntHome.hpp"
#include "world/Node.hpp"

namespace orvik
{
AntForage::AntForage() : AntGoal("AntForage"), currentSubgoal(&findFood)
{
}

void AntForage::update(Ant& ant, std::uint32_t tick, AntPercept& percept)
{
    if (forwardToActive(ant, tick, percept))
        return;
    if (currentSubgoal == &findFood)
    {
        Node* here = ant.currentNode;
        if (here->foodPile && here->foodPile->takeFood())
        {
            ant.pickUpFood();
            ant.foodMemory.pushFront(here);
        }
        // Home also empty-handed: a hungry search may have given up.
        currentSubgoal = &goHome;
        return;
    }
    if (ant.hasFood)
    {
        ++ant.home->food;
        ant.hasFood = false;
        ant.resetImage(ant.foodImage.getPosition(), ant.foodImage.getRotation());
    }
    complete = true;
}

void AntForage::draw(sf::RenderTarget& target, sf::RenderStates states, const Node* startNode) const
{
    currentSubgoal->draw(target, states, startNode);
}

AntGoal* AntForage::activeSubgoal() const
{
    return currentSubgoal;
}
} // namespace orvik

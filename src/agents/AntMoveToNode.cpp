#include "agents/AntMoveToNode.hpp"

#include "agents/Ant.hpp"
#include "common/Settings.hpp"
#include "path/PathFinder.hpp"
#include "world/Edge.hpp"
#include "world/Node.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace orvik
{
AntMoveToNode::AntMoveToNode(Ant& agent, Node* moveTarget, bool traceOn)
    : AntGoal("AntMoveToNode"), verbose(traceOn), target(moveTarget)
{
    faceTarget(agent);
    if (verbose)
        agent.console << "target: (" << target->row << "," << target->column << "); " << target->x << "," << target->y
                  << "px" << std::endl;
}

void AntMoveToNode::faceTarget(Ant& agent)
{
    rememberTargetPosition();
    const float dx = targetX - agent.position.x;
    const float dy = targetY - agent.position.y;
    const auto angle = static_cast<float>(std::atan2(static_cast<double>(dy), static_cast<double>(dx)));
    if (verbose)
        agent.console << "Angle: " << angle << std::endl;
    const float degrees = angle * 180.0f / 3.1415927f;
    for (sf::Sprite* image : {agent.currentImage, agent.defaultImage.get(), agent.onClickImage.get(),
                              agent.onHoverImage.get()})
        if (image)
            image->setRotation(degrees);
    agent.direction = sf::Vector2f(static_cast<float>(std::cos(static_cast<double>(angle))),
                                   static_cast<float>(std::sin(static_cast<double>(angle))));
}

void AntMoveToNode::reaim(Ant& agent, Node* next)
{
    target = next;
    faceTarget(agent);
    complete = false;
}

void AntMoveToNode::rememberTargetPosition()
{
    positionOf = target;
    targetX = static_cast<float>(target->x);
    targetY = static_cast<float>(target->y);
}

bool AntMoveToNode::hasArrived(const Ant& agent) const
{
    // Most steps end far from the target, farther on one axis than any image
    // reaches plus the half-width of the arrival square (or than one step, for
    // an ant without images): settled from the position alone. The slack,
    // far wider than the rounding of the bounds, grows with the coordinates;
    // NaN fails the comparisons and leaves the answer to the exact test.
    const sf::Vector2f position = agent.position;
    const float slack = 1.0f + (std::fabs(position.x) + std::fabs(position.y) + agent.imageReach) * 1e-5f;
    const float farther = std::max(agent.imageReach + settings::nodeSquareHalfSide, std::fabs(agent.speed)) + slack;
    if (std::fabs(targetX - position.x) > farther || std::fabs(targetY - position.y) > farther)
        return false;

    const float half = settings::nodeSquareHalfSide;
    const sf::FloatRect arrivalRect(targetX - half, targetY - half, 2 * half, 2 * half);
    const sf::FloatRect bounds = agent.getBounds();
    if (bounds.width == 0 && bounds.height == 0)
    {
        // An ant without an image has no bounds: it arrives within one step of the centre.
        const float dx = targetX - agent.position.x;
        const float dy = targetY - agent.position.y;
        return dx * dx + dy * dy <= agent.speed * agent.speed;
    }
    return bounds.intersects(arrivalRect);
}

void AntMoveToNode::update(Ant& agent, std::uint32_t tick, AntPercept&)
{
    if (positionOf != target)
        rememberTargetPosition();
    // The remembered position stands for the node's only while nodes never move.
    assert(targetX == static_cast<float>(target->x) && targetY == static_cast<float>(target->y));
    if (!hasArrived(agent))
    {
        const float y = agent.direction.y * agent.speed + agent.position.y;
        const float x = agent.direction.x * agent.speed + agent.position.x;
        // Only the shown image follows each step; the others take the position when shown.
        agent.moveShownImage(sf::Vector2f(x, y));
        return;
    }
    arrive(agent, tick);
}

void AntMoveToNode::arrive(Ant& agent, std::uint32_t tick)
{
    complete = true;
    if (target->foodPile)
    {
        // Compared with the oldest entry: a node that is only the newest is pushed again.
        if (agent.foodMemory.empty() || agent.foodMemory.back() != target)
            agent.foodMemory.pushFront(target);
    }
    if (agent.hasFood)
    {
        for (const std::shared_ptr<Edge>& edge : target->edges)
        {
            if (!edge->getOtherNode(*agent.currentNode))
                continue;
            while (edge->pheromone < settings::pheromoneMark)
                edge->pheromone += settings::pheromoneMarkStep;
            edge->pheromoneFrom = agent.currentNode;
            edge->pheromoneTick = tick;
            break;
        }
    }
    // The ant stays where its last step ended, short of the node's centre.
    agent.currentNode = target;
    if (verbose)
        agent.console << "Reached node" << std::endl;
}

void AntMoveToNode::drawRoute(Canvas& canvas, const Node* startNode) const
{
    if (!startNode || startNode->sameCell(*target))
        return;
    for (const std::shared_ptr<Edge>& edge : target->edges)
    {
        if (edge->getOtherNode(*startNode) == target)
        {
            edge->drawHighlighted(canvas, PathFinder::pathColour);
            return;
        }
    }
}
} // namespace orvik

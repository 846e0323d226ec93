#ifndef ORVIK_GOAL_HPP
#define ORVIK_GOAL_HPP

#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTarget.hpp>

#include <cstdint>
#include <string>

namespace orvik
{
class Node;

// A unit of behaviour in an agent's goal tree.
template <typename AgentType, typename PerceptType>
class Goal
{
public:
    virtual ~Goal() = default;
    // Advances the goal by one tick.
    virtual void update(AgentType& agent, std::uint32_t tick, PerceptType& percept) = 0;
    virtual bool isComplete() const = 0;
    // Draws the goal's planned path, beginning at `startNode` (may be null).
    virtual void draw(sf::RenderTarget& target, sf::RenderStates states, const Node* startNode) const = 0;
    virtual std::string toString() const = 0;
};
} // namespace orvik

#endif

#include "gui/TargetCanvas.hpp"

#include <SFML/Graphics/RenderTarget.hpp>

namespace orvik
{
TargetCanvas::TargetCanvas(sf::RenderTarget& renderTarget, const sf::RenderStates& renderStates)
    : target(renderTarget), states(renderStates)
{
}

void TargetCanvas::drawLine(const sf::Vertex& from, const sf::Vertex& to)
{
    const sf::Vertex line[2] = {from, to};
    target.draw(line, 2, sf::Lines, states);
}

void TargetCanvas::drawSprite(const sf::Sprite& sprite, sf::Vector2f position, const sf::Vector2f (&)[4])
{
    // Drawn by SFML itself, from a copy placed where it is shown.
    sf::Sprite placed = sprite;
    placed.setPosition(position);
    target.draw(placed, states);
}
} // namespace orvik

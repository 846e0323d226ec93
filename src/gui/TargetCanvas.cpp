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

void TargetCanvas::drawSprite(const sf::Sprite& sprite)
{
    target.draw(sprite, states);
}
} // namespace orvik

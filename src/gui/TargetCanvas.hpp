#ifndef ORVIK_TARGET_CANVAS_HPP
#define ORVIK_TARGET_CANVAS_HPP

#include "gui/Canvas.hpp"

#include <SFML/Graphics/RenderStates.hpp>

namespace sf
{
class RenderTarget;
}

namespace orvik
{
// A canvas that draws every piece at once on a render target with the given
// states: how the model's own draw operations reach SFML.
class TargetCanvas final : public Canvas
{
public:
    TargetCanvas(sf::RenderTarget& target, const sf::RenderStates& states);

    void drawLine(const sf::Vertex& from, const sf::Vertex& to) override;
    void drawSprite(const sf::Sprite& sprite, sf::Vector2f position, const sf::Vector2f (&corners)[4]) override;

private:
    sf::RenderTarget& target;
    sf::RenderStates states;
};
} // namespace orvik

#endif

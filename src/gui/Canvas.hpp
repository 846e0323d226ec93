#ifndef ORVIK_CANVAS_HPP
#define ORVIK_CANVAS_HPP

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Vertex.hpp>

namespace orvik
{
// Where the model draws what only it knows how to compose: an ant's picture
// and the routes its goals plan. The model says what, piece by piece; the
// canvas says how (each piece at once, or gathered into a frame's batches,
// which may leave out a piece that would change no pixel) and where (the
// placement in the world is the canvas's own).
class Canvas
{
public:
    virtual ~Canvas() = default;

    // A line from `from` to `to` in the vertices' colours.
    virtual void drawLine(const sf::Vertex& from, const sf::Vertex& to) = 0;
    virtual void drawSprite(const sf::Sprite& sprite) = 0;
};
} // namespace orvik

#endif

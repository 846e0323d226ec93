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
    // `sprite` as it would be drawn at `position`, whatever position it
    // holds; `corners` are its corners there, bit for bit what its transform
    // at `position` gives them (in the order of its vertices), which a
    // canvas may take instead of working that transform out.
    virtual void drawSprite(const sf::Sprite& sprite, sf::Vector2f position, const sf::Vector2f (&corners)[4]) = 0;
};
} // namespace orvik

#endif

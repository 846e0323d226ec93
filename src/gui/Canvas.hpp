#ifndef ORVIK_CANVAS_HPP
#define ORVIK_CANVAS_HPP

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Vertex.hpp>

namespace orvik
{
class Node;

// Where the model draws what only it knows how to compose: an ant's picture
// and the routes its goals plan. The model says what, piece by piece; the
// canvas says how (each piece at once, or gathered into a frame's batches)
// and where (the placement in the world is the canvas's own).
class Canvas
{
public:
    virtual ~Canvas() = default;

    // A line from `from` to `to` in the vertices' colours.
    virtual void drawLine(const sf::Vertex& from, const sf::Vertex& to) = 0;
    virtual void drawSprite(const sf::Sprite& sprite) = 0;

    // Thousands of planned routes share their steps. True when this canvas
    // has had the step from `from` to `to` of a route drawn already and a
    // second drawing would change no pixel, so the route need not look up
    // the step's edge again. A canvas that draws each piece at once never
    // knows that.
    virtual bool repeatsStep(const Node& from, const Node& to)
    {
        (void)from;
        (void)to;
        return false;
    }
};
} // namespace orvik

#endif

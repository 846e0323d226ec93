#ifndef ORVIK_FRAME_BATCH_HPP
#define ORVIK_FRAME_BATCH_HPP

#include "gui/Canvas.hpp"
#include "render/LineSet.hpp"

#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace orvik
{
// Gathers a frame's many small pieces (edge lines, node dots, sprites) into
// few draw calls. Pieces keep their order, and sprites only join a batch of
// the same texture, so the picture is the one the single draws would make.
// Of identical opaque lines only the last is drawn: it repaints every pixel
// the earlier ones painted, in the same colour (every edge is listed by both
// its nodes, and thousands of ant routes share edges).
// Positions are transformed here, as SFML itself does for draws of up to four
// vertices.
//
// It is also a canvas: the routes and ants the model draws on it are
// gathered with the rest, placed by the transform last set.
//
// One batch serves frame after frame: its storage (a few megabytes of
// vertices) is allocated, and its pages first touched, once.
class FrameBatch final : public Canvas
{
public:
    // Starts a frame on `target`.
    void start(sf::RenderTarget& target);
    // Starts a frame that is gathered only: each flush counts its vertices
    // and drops them. What the frame costs before any drawing call.
    void startGathering();
    // The vertices flushed since the last start, drawn or dropped.
    std::size_t flushedVertices() const { return flushed; }
    // Draws what is left and lets go of the target.
    void finish();

    // Where the canvas operations place their pieces.
    void setTransform(const sf::Transform& transform);
    void drawLine(const sf::Vertex& from, const sf::Vertex& to) override;
    // Under the identity placement the corners are the vertices' positions
    // as they are; under any other the sprite is placed and transformed.
    void drawSprite(const sf::Sprite& sprite, sf::Vector2f position, const sf::Vector2f (&corners)[4]) override;

    // While on, drawLine skips a line it has drawn already (thousands of
    // planned routes share their steps). Only for routes drawn one after
    // another in one opaque colour, with nothing else in between: the line
    // drawn earlier has then painted every pixel the repeat would, and
    // whatever was drawn over it since is that same colour.
    void rememberLines(bool on);

    void addLine(const sf::Vertex& from, const sf::Vertex& to, const sf::Transform& transform);
    void addLine(const sf::VertexArray& line, const sf::Transform& transform);
    void addCircle(const sf::CircleShape& circle, const sf::Transform& transform);
    void addSprite(const sf::Sprite& sprite, const sf::Transform& transform);
    // `sprite` with its vertices at `corners`, already placed.
    void addPlacedSprite(const sf::Sprite& sprite, const sf::Vector2f (&corners)[4]);

    // Draws what has been gathered with `states` (whose transform is already applied).
    void flush(sf::RenderStates states = sf::RenderStates::Default);

    // The vertices addLine and addCircle gather, appended to `out`: for
    // geometry that is built once and kept. `rim` is scratch space.
    static void appendLine(std::vector<sf::Vertex>& out, const sf::Vertex& from, const sf::Vertex& to,
                           const sf::Transform& transform);
    static void appendCircle(std::vector<sf::Vertex>& out, std::vector<sf::Vector2f>& rim,
                             const sf::CircleShape& circle, const sf::Transform& transform);

private:
    void switchTo(sf::PrimitiveType type, const sf::Texture* texture);
    void dropRepaintedLines(const sf::RenderStates& states);

    sf::RenderTarget* output = nullptr;
    std::size_t flushed = 0;
    std::vector<sf::Vertex> vertices;
    sf::PrimitiveType type = sf::Lines;
    const sf::Texture* texture = nullptr;
    sf::Transform placement;
    bool placementIsIdentity = true;
    bool rememberingLines = false;
    LineSet lines;
#ifndef NDEBUG
    // The one colour of the lines drawn while lines are remembered; see-through
    // (never a route's colour) until the first.
    sf::Color lineColour = sf::Color::Transparent;
#endif
    // Scratch space of dropRepaintedLines and appendCircle, kept from flush to flush.
    std::vector<std::uint32_t> slots;
    std::vector<bool> keep;
    std::vector<sf::Vector2f> rim;
};
} // namespace orvik

#endif

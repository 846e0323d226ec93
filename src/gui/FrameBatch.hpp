#ifndef ORVIK_FRAME_BATCH_HPP
#define ORVIK_FRAME_BATCH_HPP

#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <algorithm>
#include <cstdint>
#include <typeinfo>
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
// It is also a render target: a goal drawing its route into it has its
// highlighted lines gathered instead of drawn (see Edge::drawHighlighted).
class FrameBatch final : public sf::RenderTarget
{
public:
    explicit FrameBatch(sf::RenderTarget& target);

    // `target` as a batch, or null. Asked once per route segment, tens of
    // thousands of times a frame: an exact type test, not a cast search.
    static FrameBatch* of(sf::RenderTarget& target)
    {
        return typeid(target) == typeid(FrameBatch) ? static_cast<FrameBatch*>(&target) : nullptr;
    }
    ~FrameBatch() override;

    sf::Vector2u getSize() const override;

    void addLine(const sf::Vertex& from, const sf::Vertex& to, const sf::Transform& transform);
    void addLine(const sf::VertexArray& line, const sf::Transform& transform);
    void addCircle(const sf::CircleShape& circle, const sf::Transform& transform);
    void addSprite(const sf::Sprite& sprite, const sf::Transform& transform);

    // Draws what has been gathered with `states` (whose transform is already applied).
    void flush(sf::RenderStates states = sf::RenderStates::Default);

    // The vertices addLine and addCircle gather, appended to `out`: for
    // geometry that is built once and kept.
    static void appendLine(std::vector<sf::Vertex>& out, const sf::Vertex& from, const sf::Vertex& to,
                           const sf::Transform& transform);
    static void appendCircle(std::vector<sf::Vertex>& out, const sf::CircleShape& circle,
                             const sf::Transform& transform);

private:
    void begin(sf::PrimitiveType type, const sf::Texture* texture);
    void dropRepaintedLines(const sf::RenderStates& states);

    sf::RenderTarget& output;
    std::vector<sf::Vertex> vertices;
    sf::PrimitiveType type = sf::Lines;
    const sf::Texture* texture = nullptr;
    // Scratch space of dropRepaintedLines, kept from flush to flush.
    std::vector<std::uint32_t> slots;
    std::vector<bool> keep;
};
} // namespace orvik

#endif

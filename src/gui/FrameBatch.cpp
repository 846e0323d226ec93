/*
 * Collects lines, circles and sprites as vertices already transformed to their final place, and
 * draws them on the output target in as few calls as their order allows. Each add method first
 * calls begin, which flushes what is pending when the primitive type or texture changes, and then
 * appends its vertices. The last group goes out with an explicit flush or in the destructor, so
 * the output target must outlive the batch.
 */
#include "gui/FrameBatch.hpp"

namespace orvik
{
FrameBatch::FrameBatch(sf::RenderTarget& target) : output(target)
{
    // Room for 2048 lines or 682 sprites before the vector has to grow; flush clears it but keeps
    // the capacity.
    vertices.reserve(4096);
}

FrameBatch::~FrameBatch()
{
    flush();
}

sf::Vector2u FrameBatch::getSize() const
{
    return output.getSize();
}

void FrameBatch::begin(sf::PrimitiveType newType, const sf::Texture* newTexture)
{
    // The pending vertices must be drawn before type and texture change, because flush reads both.
    // Groups closed here are drawn with the default render states.
    if (newType != type || newTexture != texture)
    {
        flush();
        type = newType;
        texture = newTexture;
    }
}

void FrameBatch::addLine(const sf::Vertex& from, const sf::Vertex& to, const sf::Transform& transform)
{
    begin(sf::Lines, nullptr);
    vertices.emplace_back(transform.transformPoint(from.position), from.color, from.texCoords);
    vertices.emplace_back(transform.transformPoint(to.position), to.color, to.texCoords);
}

void FrameBatch::addLine(const sf::VertexArray& line, const sf::Transform& transform)
{
    addLine(line[0], line[1], transform);
}

void FrameBatch::addCircle(const sf::CircleShape& circle, const sf::Transform& transform)
{
    // The shape's fill is a fan around the centre of its points' bounds.
    const std::size_t count = circle.getPointCount();
    if (count < 3)
        return;
    begin(sf::Triangles, nullptr);
    const sf::Transform full = transform * circle.getTransform();
    const sf::Color colour = circle.getFillColor();
    float left = circle.getPoint(0).x, top = circle.getPoint(0).y, right = left, bottom = top;
    for (std::size_t i = 1; i < count; ++i)
    {
        const sf::Vector2f point = circle.getPoint(i);
        left = std::min(left, point.x);
        right = std::max(right, point.x);
        top = std::min(top, point.y);
        bottom = std::max(bottom, point.y);
    }
    const sf::Vector2f centre = full.transformPoint(left + (right - left) / 2, top + (bottom - top) / 2);
    for (std::size_t i = 0; i < count; ++i)
    {
        // One triangle per point, three vertices each, so 30 points give 90 vertices. The modulo
        // closes the ring: for i = 29 the next point is 0. Only the fill is gathered, not an
        // outline.
        vertices.emplace_back(centre, colour);
        vertices.emplace_back(full.transformPoint(circle.getPoint(i)), colour);
        vertices.emplace_back(full.transformPoint(circle.getPoint((i + 1) % count)), colour);
    }
}

void FrameBatch::addSprite(const sf::Sprite& sprite, const sf::Transform& transform)
{
    begin(sf::Triangles, sprite.getTexture());
    const sf::Transform full = transform * sprite.getTransform();
    const sf::FloatRect bounds = sprite.getLocalBounds();
    const sf::IntRect rect = sprite.getTextureRect();
    const sf::Color colour = sprite.getColor();
    // Texture coordinates are in pixels and keep the sign of the rectangle, while the local bounds
    // are positive. A rectangle with left 32 and width -32 runs from 32 to 0 over positions 0 to
    // 32, which mirrors the image.
    const auto left = static_cast<float>(rect.left);
    const auto top = static_cast<float>(rect.top);
    const auto right = left + static_cast<float>(rect.width);
    const auto bottom = top + static_cast<float>(rect.height);
    // The sprite's strip (0,0) (0,h) (w,0) (w,h) as two triangles.
    const sf::Vertex corners[4] = {
        sf::Vertex(full.transformPoint(0, 0), colour, sf::Vector2f(left, top)),
        sf::Vertex(full.transformPoint(0, bounds.height), colour, sf::Vector2f(left, bottom)),
        sf::Vertex(full.transformPoint(bounds.width, 0), colour, sf::Vector2f(right, top)),
        sf::Vertex(full.transformPoint(bounds.width, bounds.height), colour, sf::Vector2f(right, bottom)),
    };
    // Separate triangles, unlike strips, can follow one another in a single draw call. The two
    // share the diagonal between corners 1 and 2.
    for (int index : {0, 1, 2, 2, 1, 3})
        vertices.push_back(corners[index]);
}

void FrameBatch::flush(sf::RenderStates states)
{
    if (vertices.empty())
        return;
    // Only the texture's address was kept, so the texture must still exist at this point. It
    // replaces any texture set in the caller's states.
    states.texture = texture;
    output.draw(vertices.data(), vertices.size(), type, states);
    vertices.clear();
}
} // namespace orvik

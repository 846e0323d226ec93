/*
 * Turns single lines, circles and sprites into vertices in one shared array and hands that array
 * to the target in as few draws as their order allows. A frame runs from start or startGathering
 * through the adding calls to finish. Each adding call first makes the batch's primitive type and
 * texture match its own, which flushes what was gathered for another kind, then appends vertices
 * that already carry their transform. A flush thins out repeated opaque lines, counts what
 * remains, draws it if a target is set and empties the array.
 */
#include "render/FrameBatch.hpp"

#include <algorithm>
#include <cassert>

namespace orvik
{
namespace
{
// Exact comparison of all 16 matrix elements: a transform off by one rounding step counts as no
// identity and takes the slower path.
bool isIdentity(const sf::Transform& transform)
{
    const float* matrix = transform.getMatrix();
    const float* identity = sf::Transform::Identity.getMatrix();
    return std::equal(matrix, matrix + 16, identity);
}
} // namespace

void FrameBatch::start(sf::RenderTarget& target)
{
    // Must come before the target is set, because it resets `output` to null.
    startGathering();
    output = &target;
}

void FrameBatch::startGathering()
{
    output = nullptr;
    flushed = 0;
    vertices.clear();
    type = sf::Lines;
    texture = nullptr;
    placement = sf::Transform::Identity;
    placementIsIdentity = true;
}

void FrameBatch::finish()
{
    flush();
    output = nullptr;
}

void FrameBatch::setTransform(const sf::Transform& transform)
{
    placement = transform;
    placementIsIdentity = isIdentity(transform);
    // The lines remembered so far were placed by the old transform.
    lines.clear();
}

void FrameBatch::drawLine(const sf::Vertex& from, const sf::Vertex& to)
{
    // The key is made of the positions before placement, which is why setTransform has to empty
    // the set.
    if (rememberingLines && !lines.insert(LineSet::ends(from.position, to.position)))
        return;
    addLine(from, to, placement);
}

void FrameBatch::drawSprite(const sf::Sprite& sprite, sf::Vector2f position, const sf::Vector2f (&corners)[4])
{
    // The identity placement combined with the sprite's transform is that
    // transform, to the bit: the corners stand for it.
    if (placementIsIdentity)
    {
        addPlacedSprite(sprite, corners);
        return;
    }
    sf::Sprite placed = sprite;
    placed.setPosition(position);
    addSprite(placed, placement);
}

void FrameBatch::rememberLines(bool on)
{
    rememberingLines = on;
    lines.clear();
#ifndef NDEBUG
    lineColour = sf::Color::Transparent;
#endif
}

// Called before any vertex is appended, so the array holds one kind of piece at a time. A flush
// forced here uses the default render states, not those of a later explicit flush.
void FrameBatch::switchTo(sf::PrimitiveType newType, const sf::Texture* newTexture)
{
    if (newType != type || newTexture != texture)
    {
        flush();
        type = newType;
        texture = newTexture;
    }
}

void FrameBatch::appendLine(std::vector<sf::Vertex>& out, const sf::Vertex& from, const sf::Vertex& to,
                            const sf::Transform& transform)
{
    out.emplace_back(transform.transformPoint(from.position), from.color, from.texCoords);
    out.emplace_back(transform.transformPoint(to.position), to.color, to.texCoords);
}

void FrameBatch::appendCircle(std::vector<sf::Vertex>& out, std::vector<sf::Vector2f>& rim,
                              const sf::CircleShape& circle, const sf::Transform& transform)
{
    // The shape's fill is a fan around the centre of its points' bounds.
    const std::size_t count = circle.getPointCount();
    // Fewer than three points enclose no area, and rim[0] below would not exist for zero points.
    if (count < 3)
        return;
    // The circle's own transform applies first, then the outer one.
    const sf::Transform full = transform * circle.getTransform();
    const sf::Color colour = circle.getFillColor();
    // Each point is worked out (a sine and a cosine) and placed once.
    rim.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        rim[i] = circle.getPoint(i);
    float left = rim[0].x, top = rim[0].y, right = left, bottom = top;
    for (std::size_t i = 1; i < count; ++i)
    {
        left = std::min(left, rim[i].x);
        right = std::max(right, rim[i].x);
        top = std::min(top, rim[i].y);
        bottom = std::max(bottom, rim[i].y);
    }
    // The centre is taken from the untransformed bounds, so it must be worked out before the rim
    // is placed in place.
    const sf::Vector2f centre = full.transformPoint(left + (right - left) / 2, top + (bottom - top) / 2);
    for (sf::Vector2f& point : rim)
        point = full.transformPoint(point);
    // One triangle per rim point, three vertices each. With 8 points that makes 24 vertices, and
    // the modulo lets the last triangle join rim[7] to rim[0].
    for (std::size_t i = 0; i < count; ++i)
    {
        out.emplace_back(centre, colour);
        out.emplace_back(rim[i], colour);
        out.emplace_back(rim[(i + 1) % count], colour);
    }
}

void FrameBatch::addLine(const sf::Vertex& from, const sf::Vertex& to, const sf::Transform& transform)
{
#ifndef NDEBUG
    if (rememberingLines)
    {
        // Zero alpha marks that no line has come yet; the first one sets the colour the rest are
        // checked against.
        if (lineColour.a == 0)
            lineColour = from.color;
        assert(from.color == lineColour && to.color == lineColour && lineColour.a == 255);
    }
#endif
    switchTo(sf::Lines, nullptr);
    appendLine(vertices, from, to, transform);
}

void FrameBatch::addLine(const sf::VertexArray& line, const sf::Transform& transform)
{
    addLine(line[0], line[1], transform);
}

void FrameBatch::addCircle(const sf::CircleShape& circle, const sf::Transform& transform)
{
    // Tested ahead of switchTo, so a circle that adds nothing does not break up the current batch.
    if (circle.getPointCount() < 3)
        return;
    switchTo(sf::Triangles, nullptr);
    appendCircle(vertices, rim, circle, transform);
}

void FrameBatch::addSprite(const sf::Sprite& sprite, const sf::Transform& transform)
{
    const sf::Transform full = transform * sprite.getTransform();
    // The bounds keep a positive size even for a mirrored sprite, whose negative rectangle width
    // shows up only in the texture coordinates.
    const sf::FloatRect bounds = sprite.getLocalBounds();
    const sf::Vector2f corners[4] = {
        full.transformPoint(0, 0),
        full.transformPoint(0, bounds.height),
        full.transformPoint(bounds.width, 0),
        full.transformPoint(bounds.width, bounds.height),
    };
    addPlacedSprite(sprite, corners);
}

void FrameBatch::addPlacedSprite(const sf::Sprite& sprite, const sf::Vector2f (&corners)[4])
{
    switchTo(sf::Triangles, sprite.getTexture());
    const sf::IntRect rect = sprite.getTextureRect();
    const sf::Color colour = sprite.getColor();
    const auto left = static_cast<float>(rect.left);
    const auto top = static_cast<float>(rect.top);
    const auto right = left + static_cast<float>(rect.width);
    const auto bottom = top + static_cast<float>(rect.height);
    // The sprite's strip (0,0) (0,h) (w,0) (w,h) as two triangles.
    const sf::Vertex strip[4] = {
        sf::Vertex(corners[0], colour, sf::Vector2f(left, top)),
        sf::Vertex(corners[1], colour, sf::Vector2f(left, bottom)),
        sf::Vertex(corners[2], colour, sf::Vector2f(right, top)),
        sf::Vertex(corners[3], colour, sf::Vector2f(right, bottom)),
    };
    // Triangles 0-1-2 and 2-1-3 share the diagonal from corner 1 to corner 2.
    for (int index : {0, 1, 2, 2, 1, 3})
        vertices.push_back(strip[index]);
}

namespace
{
// Mixes both colours into the hash of the ends. The last shift folds high bits into the low ones,
// which are the ones the table's mask keeps.
std::uint64_t hashLine(const sf::Vertex* line)
{
    std::uint64_t hash = LineEndsHash()(LineSet::ends(line[0].position, line[1].position));
    hash ^= line[0].color.toInteger() | static_cast<std::uint64_t>(line[1].color.toInteger()) << 32;
    hash *= 0xBF58476D1CE4E5B9ull;
    return hash ^ hash >> 29;
}

// Coordinates compare as floats but hash as bits, so 0 and -0 may land in different slots; that
// only leaves a repeat undropped.
bool sameLine(const sf::Vertex* a, const sf::Vertex* b)
{
    return a[0].position == b[0].position && a[1].position == b[1].position && a[0].color == b[0].color &&
           a[1].color == b[1].color;
}

bool opaque(const sf::Vertex* line)
{
    return line[0].color.a == 255 && line[1].color.a == 255;
}
} // namespace

void FrameBatch::dropRepaintedLines(const sf::RenderStates& states)
{
    // Only where drawing an opaque colour replaces what is there.
    if (type != sf::Lines || texture || states.shader ||
        !(states.blendMode == sf::BlendAlpha || states.blendMode == sf::BlendNone))
        return;
    const std::size_t lines = vertices.size() / 2;
    if (lines < 2)
        return;
    // A power of two lets the mask stand in for a modulo, and at least twice as many slots as
    // lines guarantees an empty one to end each probe. 100 lines need 200 slots, so 256 are used.
    std::size_t capacity = 16;
    while (capacity < 2 * lines)
        capacity *= 2;
    // Zero means an empty slot, so line indices are stored plus one.
    slots.assign(capacity, 0);
    keep.assign(lines, true);
    // From the back: a line already seen there is drawn again later.
    for (std::size_t line = lines; line-- > 0;)
    {
        const sf::Vertex* vertex = &vertices[2 * line];
        // A see-through line adds to what lies under it each time it is drawn, so it is kept and
        // never entered in the table.
        if (!opaque(vertex))
            continue;
        for (std::size_t slot = hashLine(vertex) & (capacity - 1);; slot = (slot + 1) & (capacity - 1))
        {
            if (slots[slot] == 0)
            {
                slots[slot] = static_cast<std::uint32_t>(line + 1);
                break;
            }
            if (sameLine(&vertices[2 * (slots[slot] - 1)], vertex))
            {
                keep[line] = false;
                break;
            }
        }
    }
    // Closes the gaps from the front. `kept` never passes `line`, so no unread line is
    // overwritten: for lines A, B, A the first is dropped and B, A remain in order.
    std::size_t kept = 0;
    for (std::size_t line = 0; line < lines; ++line)
    {
        if (!keep[line])
            continue;
        vertices[2 * kept] = vertices[2 * line];
        vertices[2 * kept + 1] = vertices[2 * line + 1];
        ++kept;
    }
    vertices.resize(2 * kept);
}

void FrameBatch::flush(sf::RenderStates states)
{
    if (vertices.empty())
        return;
    // Runs before the count, so `flushed` leaves out the dropped lines.
    dropRepaintedLines(states);
    // The batch's own texture replaces whatever the caller's states carry.
    states.texture = texture;
    flushed += vertices.size();
    if (output)
        output->draw(vertices.data(), vertices.size(), type, states);
    vertices.clear();
}
} // namespace orvik

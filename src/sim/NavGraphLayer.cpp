/*
 * Draws a world's graph from two vertex buffers, triangles for the node circles and lines for the
 * edges, which are kept between frames. A draw first compares the world's address, its counts and
 * the placement with those of the last build, and refills the buffers only when one of them
 * differs. When draw returns false it has drawn nothing.
 */
#include "sim/NavGraphLayer.hpp"

#include "gui/FrameBatch.hpp"
#include "world/Edge.hpp"
#include "world/Node.hpp"
#include "world/World.hpp"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace orvik
{
namespace
{
// An edge listed by both its nodes counts twice here; the sum only has to change when edges come
// or go.
std::size_t countEdgeEntries(const World& world)
{
    std::size_t entries = 0;
    for (const Node& node : world.nodes)
        entries += node.edges.size();
    return entries;
}

// Exact comparison of the 16 matrix elements: the smallest change of placement causes a rebuild.
bool sameTransform(const sf::Transform& a, const sf::Transform& b)
{
    return std::equal(a.getMatrix(), a.getMatrix() + 16, b.getMatrix());
}
} // namespace

bool NavGraphLayer::draw(sf::RenderTarget& target, const sf::RenderStates& states, const World& graph,
                         const sf::Transform& placement)
{
    if (!sf::VertexBuffer::isAvailable())
        return false;
    const std::size_t entries = countEdgeEntries(graph);
    if (!builtFor(graph, placement, entries) && !build(graph, placement, entries))
        return false;
    target.draw(*dots, states);
    target.draw(*lines, states);
    return true;
}

void NavGraphLayer::forget()
{
    world = nullptr;
}

// Contents are not compared: another world at the same address with equal counts would match,
// unless forget was called in between.
bool NavGraphLayer::builtFor(const World& graph, const sf::Transform& placement, std::size_t entries) const
{
    return world == &graph && nodeCount == graph.nodes.size() && edgeCount == entries &&
           sameTransform(transform, placement);
}

bool NavGraphLayer::build(const World& graph, const sf::Transform& placement, std::size_t entries)
{
    // Cleared first, so a build that fails halfway leaves the layer unbuilt and the next draw
    // tries again.
    world = nullptr;
    if (!dots)
    {
        dots = std::make_unique<sf::VertexBuffer>(sf::Triangles, sf::VertexBuffer::Static);
        lines = std::make_unique<sf::VertexBuffer>(sf::Lines, sf::VertexBuffer::Static);
    }
    std::vector<sf::Vertex> vertices;
    for (const Node& node : graph.nodes)
        FrameBatch::appendCircle(vertices, node.circle, placement);
    if (!dots->create(vertices.size()) || !dots->update(vertices.data()))
        return false;

    // Each edge once, though both its nodes list it.
    vertices.clear();
    // Keyed by address, as both nodes share one Edge object. An edge without a nodeB is left out.
    std::unordered_set<const Edge*> seen;
    for (const Node& node : graph.nodes)
        for (const std::shared_ptr<Edge>& edge : node.edges)
            if (edge->nodeB && seen.insert(edge.get()).second)
                FrameBatch::appendLine(vertices, edge->graphLine[0], edge->graphLine[1], placement);
    if (!lines->create(vertices.size()) || !lines->update(vertices.data()))
        return false;

    // Noted only once both buffers are filled, since builtFor takes these values as proof of that.
    world = &graph;
    nodeCount = graph.nodes.size();
    edgeCount = entries;
    transform = placement;
    return true;
}
} // namespace orvik

#ifndef ORVIK_PATH_FINDER_HPP
#define ORVIK_PATH_FINDER_HPP

#include "path/Path.hpp"
#include "path/PathCache.hpp"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTarget.hpp>

#include <cstdint>
#include <iostream>
#include <unordered_map>
#include <vector>

namespace orvik
{
class Canvas;
class Node;

// Plans routes over the navigation graph with an A*-ordered search whose
// results are cached for the whole run; finds nodes by grid indices and draws
// random destinations. One per ant hill.
class PathFinder
{
public:
    using DistanceFunction = float (*)(const Node& from, const Node& to);

    explicit PathFinder(std::vector<Node>& nodes);

    // The node at a grid position, remembered in nodeCache; null where there
    // is none. Part of the finder's interface though the program itself
    // never calls it.
    Node* getNode(std::uint32_t row, std::uint32_t column);
    // A random grid position other than `excluded`'s whose node has an edge.
    Node* getRandomNode(const Node& excluded);

    // With `debugOutput` the search traces every step on `console`.
    static Path findPath(Node* start, Node* end, DistanceFunction distance, bool debugOutput,
                         std::ostream& console = std::cout);
    static float euclideanDistance(const Node& a, const Node& b);
    static float manhattanDistance(const Node& a, const Node& b);
    // Draws the route from `startNode` edge by edge, each at once. Part of the
    // finder's interface though the program draws routes only on canvases.
    static void drawPath(sf::RenderTarget& target, sf::RenderStates states, const Path& path, const Node* startNode);
    // The same route on `canvas`.
    static void drawPath(Canvas& canvas, const Path& path, const Node* startNode);

    // The process-wide route cache. Its routes point into one world's nodes, so
    // a world empties it when it goes (the program only ever makes one).
    static PathCache& pathCache();

    static const sf::Color pathColour;

    std::vector<Node>& nodes;
    std::unordered_map<std::uint64_t, Node*> nodeCache;
    std::uint32_t maxRow = 0;
    std::uint32_t maxColumn = 0;

private:
    // The scratch memory of a search: the set of visited nodes and the arena
    // of search records. Worked on by one search at a time (the simulation
    // runs on one thread) and kept for the next, so a search allocates
    // almost nothing; what it holds between searches means nothing.
    struct SearchWorkspace;
    static SearchWorkspace workspace;

    // The node at a grid position, remembered or else the first in `nodes`;
    // null where there is none. Remembers nothing.
    Node* nodeAt(std::uint32_t row, std::uint32_t column) const;
};
} // namespace orvik

#endif

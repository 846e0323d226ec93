#ifndef ORVIK_PATH_CACHE_HPP
#define ORVIK_PATH_CACHE_HPP

#include "path/Path.hpp"

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace orvik
{
// Every route found during a run, keyed by (start, end) grid positions; it
// only grows. A long run can hold a route for most of the 810,000 ordered node
// pairs, so a route is stored as 16-bit offsets from its start node (the nodes
// of a world lie in one array) and turned back into a Path on a hit.
class PathCache
{
public:
    PathCache();

    // Copies the cached route for (start, end) into `path`; false when absent.
    bool find(Node* start, Node* end, Path& path) const;
    // Stores `path` under (start, end) unless the key is present already.
    void store(Node* start, Node* end, const Path& path);
    std::size_t size() const;
    void clear();

private:
    // The key by value: the grid indices of both ends. Comparing them needs
    // no visit to the nodes, and the hash mixes all four indices. An
    // exclusive or of per-index hashes would give one value to every key with
    // the same four indices in any order: most of a full cache would share a
    // few thousand values.
    struct Cells
    {
        std::uint32_t startRow, startColumn, endRow, endColumn;
        bool operator==(const Cells& other) const;
    };
    struct CellsHash
    {
        std::size_t operator()(const Cells& cells) const;
    };
    static Cells cellsOf(const Node* start, const Node* end);

    class Route
    {
    public:
        Route(const Node* start, const Path& path);
        void appendTo(Path& path) const;

    private:
        const Node* start; // the start node it was stored with: offsets count from it
        std::unique_ptr<std::int16_t[]> offsets; // in nodes, from the start node
        std::unique_ptr<Node*[]> nodes;          // only for nodes outside one array
        std::uint32_t length;
    };

    std::unordered_map<Cells, Route, CellsHash> routes;
};
} // namespace orvik

#endif

#include "path/PathCache.hpp"

#include "world/Node.hpp"

#include <limits>

namespace orvik
{
namespace
{
// The distance from `start` to `node` in whole nodes, if it fits 16 bits.
bool nodeOffset(const Node* start, const Node* node, std::int16_t& offset)
{
    const auto from = reinterpret_cast<std::intptr_t>(start);
    const auto to = reinterpret_cast<std::intptr_t>(node);
    const std::intptr_t bytes = to - from;
    const auto size = static_cast<std::intptr_t>(sizeof(Node));
    if (bytes % size != 0)
        return false;
    const std::intptr_t count = bytes / size;
    if (count < std::numeric_limits<std::int16_t>::min() || count > std::numeric_limits<std::int16_t>::max())
        return false;
    offset = static_cast<std::int16_t>(count);
    return true;
}
} // namespace

PathCache::PathCache()
{
    routes.max_load_factor(1.0f);
}

PathCache::Route::Route(const Node* start, const Path& path) : length(static_cast<std::uint32_t>(path.size()))
{
    if (length == 0)
        return;
    offsets.reset(new std::int16_t[length]);
    for (std::uint32_t i = 0; i < length; ++i)
    {
        if (!nodeOffset(start, path[i], offsets[i]))
        {
            offsets.reset();
            nodes.reset(new Node*[length]);
            for (std::uint32_t j = 0; j < length; ++j)
                nodes[j] = path[j];
            return;
        }
    }
}

void PathCache::Route::appendTo(const Node* start, Path& path) const
{
    if (nodes)
    {
        path.insert(path.end(), nodes.get(), nodes.get() + length);
        return;
    }
    const auto base = reinterpret_cast<std::intptr_t>(start);
    const auto size = static_cast<std::intptr_t>(sizeof(Node));
    for (std::uint32_t i = 0; i < length; ++i)
        path.push_back(reinterpret_cast<Node*>(base + offsets[i] * size));
}

bool PathCache::find(Node* start, Node* end, Path& path) const
{
    const auto found = routes.find(PathKey{start, end});
    if (found == routes.end())
        return false;
    path.clear();
    // Decoded against the start node of the stored key: the route's own nodes.
    found->second.appendTo(found->first.start, path);
    return true;
}

bool PathCache::contains(Node* start, Node* end) const
{
    return routes.find(PathKey{start, end}) != routes.end();
}

void PathCache::store(Node* start, Node* end, const Path& path)
{
    routes.emplace(PathKey{start, end}, Route(start, path));
}

std::size_t PathCache::size() const
{
    return routes.size();
}

void PathCache::clear()
{
    routes.clear();
}
} // namespace orvik

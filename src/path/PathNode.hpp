#ifndef ORVIK_PATH_NODE_HPP
#define ORVIK_PATH_NODE_HPP

#include <cstdint>

namespace orvik
{
class Node;

// One record of a route search: a node reached, the record it was reached
// from (by index, so the records of a search live in one array), and the cost
// of the route to it.
struct PathNode
{
    static constexpr std::uint32_t noParent = UINT32_MAX; // the start's

    Node* node;
    std::uint32_t parent;
    float cost;
};
} // namespace orvik

#endif

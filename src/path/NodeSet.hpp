#ifndef ORVIK_NODE_SET_HPP
#define ORVIK_NODE_SET_HPP

#include "common/StampedSet.hpp"

#include <cstdint>

namespace orvik
{
class Node;

struct NodeHash
{
    std::uint64_t operator()(const Node* node) const
    {
        return (reinterpret_cast<std::uintptr_t>(node) >> 4) * 0x9E3779B97F4A7C15ull;
    }
};

// The nodes one route search has visited, by identity.
class NodeSet : public StampedSet<const Node*, NodeHash>
{
public:
    NodeSet() : StampedSet(2048) {}
};
} // namespace orvik

#endif

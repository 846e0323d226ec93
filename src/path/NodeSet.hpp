#ifndef ORVIK_NODE_SET_HPP
#define ORVIK_NODE_SET_HPP

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvik
{
class Node;

// A set of nodes by identity for one search: open addressing over a table
// that is reused from search to search and emptied by a new epoch instead of
// a wipe. Membership only; it is never iterated, so its order decides nothing.
class NodeSet
{
public:
    NodeSet();

    // Empties the set.
    void clear();
    bool contains(const Node* node) const;
    // Adds the node; false when it was in the set already.
    bool insert(const Node* node);

private:
    struct Slot
    {
        const Node* node = nullptr;
        std::uint32_t epoch = 0;
    };

    std::size_t slotOf(const Node* node) const;
    void grow();

    std::vector<Slot> slots;
    std::size_t count = 0;
    std::uint32_t epoch = 1;
};
} // namespace orvik

#endif

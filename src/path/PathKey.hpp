#ifndef ORVIK_PATH_KEY_HPP
#define ORVIK_PATH_KEY_HPP

#include <cstddef>
#include <cstdint>

namespace orvik
{
class Node;

// (start, end) of a cached route. Hashed and compared by grid indices, never
// by address, so two node objects at one grid position share cache entries.
struct PathKey
{
    Node* start;
    Node* end;

    bool operator==(const PathKey& other) const;
};

struct PathKeyHash
{
    // XOR of the 32-bit FNV-1a hashes of the four indices.
    std::size_t operator()(const PathKey& key) const;
};

std::uint32_t fnv1a32(std::uint32_t value);
} // namespace orvik

#endif

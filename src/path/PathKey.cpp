/*
 * Hashes and compares route keys by reading through both node pointers, so the nodes must outlive
 * the key; a route and its reverse hash alike and are told apart by equality.
 */
#include "path/PathKey.hpp"

#include "world/Node.hpp"

namespace orvik
{
bool PathKey::operator==(const PathKey& other) const
{
    return start->sameCell(*other.start) && end->sameCell(*other.end);
}

std::uint32_t fnv1a32(std::uint32_t value)
{
    std::uint32_t hash = 2166136261u;
    for (int byte = 0; byte < 4; ++byte)
    {
        hash ^= (value >> (8 * byte)) & 0xFFu;
        hash *= 16777619u;
    }
    return hash;
}

std::size_t PathKeyHash::operator()(const PathKey& key) const
{
    return fnv1a32(key.start->row) ^ fnv1a32(key.start->column) ^ fnv1a32(key.end->row) ^
           fnv1a32(key.end->column);
}
} // namespace orvik

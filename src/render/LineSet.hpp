#ifndef ORVIK_LINE_SET_HPP
#define ORVIK_LINE_SET_HPP

#include "common/StampedSet.hpp"

#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <cstring>
#include <utility>

namespace orvik
{
// A line by its endpoints, in drawing order: the reverse line may light other
// pixels at its ends, so it is another key.
using LineEnds = std::pair<sf::Vector2f, sf::Vector2f>;

struct LineEndsHash
{
    std::uint64_t operator()(const LineEnds& line) const
    {
        // A coordinate's information sits in the high bits of its float, so
        // each word is folded down before the next is mixed in.
        std::uint64_t hash = 0x9E3779B97F4A7C15ull;
        for (const float coordinate : {line.first.x, line.first.y, line.second.x, line.second.y})
        {
            std::uint32_t bits;
            std::memcpy(&bits, &coordinate, sizeof bits);
            hash = (hash ^ bits) * 0xBF58476D1CE4E5B9ull;
            hash ^= hash >> 29;
        }
        return hash;
    }
};

// The lines one frame's route overlay has drawn.
class LineSet : public StampedSet<LineEnds, LineEndsHash>
{
public:
    LineSet() : StampedSet(4096) {}
};
} // namespace orvik

#endif

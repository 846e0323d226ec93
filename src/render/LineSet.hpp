#ifndef ORVIK_LINE_SET_HPP
#define ORVIK_LINE_SET_HPP

#include "common/StampedSet.hpp"

#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <cstring>
#include <utility>

namespace orvik
{
// A line by its endpoints in drawing order (the reverse line may light other
// pixels at its ends, so it is another key), each endpoint as the bits of its
// two coordinates in one word: whole words compare and hash in few steps.
using LineEnds = std::pair<std::uint64_t, std::uint64_t>;

struct LineEndsHash
{
    std::uint64_t operator()(const LineEnds& line) const
    {
        // A coordinate's information sits in the high bits of its half of a
        // word; the fold brings all four into the low half before the last
        // multiply spreads them upwards.
        std::uint64_t hash = line.first * 0x9E3779B97F4A7C15ull ^ line.second;
        hash ^= hash >> 32;
        return hash * 0xBF58476D1CE4E5B9ull;
    }
};

// The lines one frame's route overlay has drawn.
class LineSet : public StampedSet<LineEnds, LineEndsHash>
{
public:
    LineSet() : StampedSet(4096) {}

    static LineEnds ends(const sf::Vector2f& from, const sf::Vector2f& to)
    {
        return LineEnds(wordOf(from), wordOf(to));
    }

private:
    static std::uint64_t wordOf(const sf::Vector2f& point)
    {
        static_assert(sizeof(point) == sizeof(std::uint64_t), "a point is two packed floats");
        std::uint64_t word;
        std::memcpy(&word, &point, sizeof word);
        return word;
    }
};
} // namespace orvik

#endif

#ifndef ORVIK_SEED_LIST_HPP
#define ORVIK_SEED_LIST_HPP

#include "experiment/SeedShard.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace orvik
{
// The seeds of an experiment, written as a comma list of numbers and ranges
// (`0..99,200,300..310`), each from 0 to 4294967295, both ends of a range
// included. The list is a set kept in ascending order whatever the order it
// was written in, so results come in seed order and shard files merge by
// sorting. It is held as ranges: `0..4294967295` costs no memory until run.
class SeedList
{
public:
    static constexpr std::uint64_t largestSeed = 4294967295u;

    // Fills `list` from the text; returns an empty string on success, else a
    // one-line reason naming the item at fault. A seed listed twice (also
    // inside two ranges) is refused: it would give two rows for one seed.
    static std::string parse(const std::string& text, SeedList& list);

    // The I-th of N interleaved slices: the seeds at positions I, I + N,
    // I + 2N, ... of this list. Slices of one list are disjoint and together
    // hold every seed; a slice may be empty when N exceeds the list's size.
    SeedList slice(const SeedShard& shard) const;

    // The whole list, however it was written and whatever slice this is:
    // its ranges in order, a single seed alone (`0..99,200`). Lists of the
    // same seeds have the same text.
    std::string text() const;

    std::uint64_t size() const;
    bool empty() const { return size() == 0; }
    // The seed at a position, 0 <= position < size().
    std::uint32_t operator[](std::uint64_t position) const;
    bool contains(std::uint32_t seed) const;
    // The position of a seed the list holds (see contains()).
    std::uint64_t positionOf(std::uint32_t seed) const;

private:
    struct Range
    {
        std::uint32_t first;
        std::uint32_t last;
    };

    std::uint64_t wholeSize() const;
    std::uint32_t wholeAt(std::uint64_t position) const;

    std::vector<Range> ranges;          // ascending, disjoint, not adjacent
    std::vector<std::uint64_t> startOf; // position of each range's first seed
    // The positions kept: offset, offset + stride, ... (a slice of a slice
    // composes, so 64 bits).
    std::uint64_t offset = 0;
    std::uint64_t stride = 1;
};
} // namespace orvik

#endif

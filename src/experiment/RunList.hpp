#ifndef ORVIK_RUN_LIST_HPP
#define ORVIK_RUN_LIST_HPP

#include "experiment/SeedList.hpp"
#include "experiment/SeedShard.hpp"

#include <cstdint>

namespace orvik
{
// The runs an experiment makes on this machine: every pair of a cell of its
// parameter grid and a seed, cell after cell, each cell over the whole seed
// list, then the I-th of N interleaved slices of those pairs (--shard I/N).
// With one cell the runs are the seed list's slice, seed for seed.
class RunList
{
public:
    RunList(const SeedList& seeds, std::uint64_t cells, const SeedShard& shard);

    std::uint64_t size() const;
    std::uint64_t cellAt(std::uint64_t position) const;
    std::uint32_t seedAt(std::uint64_t position) const;
    // Whether the pair is one of these runs.
    bool contains(std::uint64_t cell, std::uint32_t seed) const;

    const SeedList& seeds() const { return allSeeds; }
    std::uint64_t cells() const { return cellCount; }

private:
    // The pair's number among every cell's seeds, before slicing.
    std::uint64_t whole(std::uint64_t position) const;

    SeedList allSeeds;
    std::uint64_t cellCount;
    SeedShard shard;
};
} // namespace orvik

#endif

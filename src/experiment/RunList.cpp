/*
 * Numbers every pair as cell * seed count + seed position, and converts between those numbers and
 * the positions of one slice by arithmetic alone, so no list of runs is stored.
 */
#include "experiment/RunList.hpp"

namespace orvik
{
RunList::RunList(const SeedList& seeds, std::uint64_t cells, const SeedShard& slice)
    : allSeeds(seeds), cellCount(cells), shard(slice)
{
}

std::uint64_t RunList::size() const
{
    const std::uint64_t total = cellCount * allSeeds.size();
    // Counts index, index + count, ... below the total: 10 pairs in slice 1/4 give (10 - 1 - 1) /
    // 4 + 1 = 3, the pairs 1, 5 and 9.
    return total > shard.index ? (total - shard.index - 1) / shard.count + 1 : 0;
}

std::uint64_t RunList::whole(std::uint64_t position) const
{
    return shard.index + position * shard.count;
}

std::uint64_t RunList::cellAt(std::uint64_t position) const
{
    return whole(position) / allSeeds.size();
}

std::uint32_t RunList::seedAt(std::uint64_t position) const
{
    return allSeeds[whole(position) % allSeeds.size()];
}

bool RunList::contains(std::uint64_t cell, std::uint32_t seed) const
{
    // Membership is tested first because positionOf() is meaningful only for a seed the list
    // holds.
    if (cell >= cellCount || !allSeeds.contains(seed))
        return false;
    return (cell * allSeeds.size() + allSeeds.positionOf(seed)) % shard.count == shard.index;
}
} // namespace orvik

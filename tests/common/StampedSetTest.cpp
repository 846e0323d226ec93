// The kept, epoch-stamped sets of the route search and the route overlay
// must answer as a plain set does, across growth, collisions and clears.
#include "common/StampedSet.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <utility>

using namespace orvik;

namespace
{
using Key = std::pair<std::uint32_t, std::uint32_t>;

// Few distinct home slots, so that probing runs long and wraps the table.
struct CrowdedHash
{
    std::uint64_t operator()(const Key& key) const { return std::uint64_t{(key.first * 7 + key.second) % 5} << 20; }
};

struct MixedHash
{
    std::uint64_t operator()(const Key& key) const
    {
        return ((std::uint64_t{key.first} * 0x9E3779B97F4A7C15ull) ^ key.second) * 0xBF58476D1CE4E5B9ull;
    }
};

template <typename Hash>
void answersAsAPlainSet(std::uint32_t range, int rounds, int insertsPerRound)
{
    StampedSet<Key, Hash> stamped(16);
    std::mt19937 random(7);
    std::uniform_int_distribution<std::uint32_t> part(0, range);
    for (int round = 0; round < rounds; ++round)
    {
        std::set<Key> plain;
        stamped.clear();
        for (int i = 0; i < insertsPerRound; ++i)
        {
            const Key key(part(random), part(random));
            const Key probe(part(random), part(random));
            ASSERT_EQ(stamped.contains(probe), plain.count(probe) == 1) << "round " << round;
            ASSERT_EQ(stamped.insert(key), plain.insert(key).second) << "round " << round;
            ASSERT_TRUE(stamped.contains(key));
        }
    }
}
} // namespace

TEST(StampedSet, AnswersAsAPlainSetThroughGrowthAndClears)
{
    // Many repeats in a small range, then growth far past the first table.
    answersAsAPlainSet<MixedHash>(40, 30, 600);
    answersAsAPlainSet<MixedHash>(5000, 3, 20000);
    answersAsAPlainSet<CrowdedHash>(30, 20, 300);
}

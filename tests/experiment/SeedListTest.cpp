#include "experiment/SeedList.hpp"
#include "experiment/SeedShard.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace orvik;

namespace
{
std::vector<std::uint32_t> all(const SeedList& list)
{
    std::vector<std::uint32_t> seeds;
    for (std::uint64_t i = 0; i < list.size(); ++i)
        seeds.push_back(list[i]);
    return seeds;
}

SeedList parsed(const std::string& text)
{
    SeedList list;
    const std::string problem = SeedList::parse(text, list);
    EXPECT_EQ(problem, "") << text;
    return list;
}

SeedShard shard(std::uint32_t index, std::uint32_t count)
{
    SeedShard result;
    result.index = index;
    result.count = count;
    return result;
}
} // namespace

TEST(SeedList, ListsAreSetsInAscendingOrder)
{
    struct Case
    {
        const char* text;
        std::vector<std::uint32_t> seeds;
        const char* canonical; // text(): the same for every way of writing the same seeds
    };
    const Case cases[] = {
        {"42", {42}, "42"},
        {"0..4", {0, 1, 2, 3, 4}, "0..4"},
        {"1..1", {1}, "1"},
        {"007", {7}, "7"},
        {"7,3,5..6", {3, 5, 6, 7}, "3,5..7"},
        {"3..4,1..2", {1, 2, 3, 4}, "1..4"},
        {"4294967293..4294967295,0", {0, 4294967293u, 4294967294u, 4294967295u}, "0,4294967293..4294967295"},
    };
    for (const Case& c : cases)
    {
        const SeedList list = parsed(c.text);
        EXPECT_EQ(all(list), c.seeds) << c.text;
        EXPECT_EQ(list.text(), c.canonical) << c.text;
        // A slice's chart names the list it is a slice of.
        EXPECT_EQ(list.slice(SeedShard{1, 2}).text(), c.canonical) << c.text;
        for (std::uint32_t seed : c.seeds)
            EXPECT_TRUE(list.contains(seed)) << c.text << " " << seed;
        EXPECT_EQ(list.contains(2), std::find(c.seeds.begin(), c.seeds.end(), 2u) != c.seeds.end()) << c.text;
    }

    // Large lists are positions in ranges, not a vector of seeds.
    const SeedList whole = parsed("0..4294967295");
    EXPECT_EQ(whole.size(), 4294967296u);
    EXPECT_EQ(whole[4294967295u], 4294967295u);
    const SeedList gaps = parsed("0..99,200,1000..1999");
    EXPECT_EQ(gaps.size(), 1101u);
    EXPECT_EQ(gaps[99], 99u);
    EXPECT_EQ(gaps[100], 200u);
    EXPECT_EQ(gaps[101], 1000u);
    EXPECT_FALSE(gaps.contains(100));
    EXPECT_THROW(gaps[1101], std::out_of_range);
}

TEST(SeedList, BadListsGetOneLineNamingTheFault)
{
    struct Case
    {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"", "no seeds given"},
        {"5..3", "the range 5..3 runs backwards"},
        {"4294967296", "seed 4294967296 is beyond 4294967295"},
        {"0..4294967296", "seed 4294967296 is beyond 4294967295"},
        {"99999999999999999999", "seed 99999999999999999999 is beyond 4294967295"},
        {"abc", "'abc' is not a seed or a range FIRST..LAST of seeds from 0 to 4294967295"},
        {"-1", "'-1' is not a seed or a range"},
        {"+1", "'+1' is not a seed or a range"},
        {" 1", "' 1' is not a seed or a range"},
        {"1..", "'1..' is not a seed or a range"},
        {"..5", "'..5' is not a seed or a range"},
        {"1...3", "'1...3' is not a seed or a range"},
        {"1..2..3", "'1..2..3' is not a seed or a range"},
        {"1-3", "'1-3' is not a seed or a range"},
        {"1,,2", "empty item in the seed list '1,,2'"},
        {"1,", "empty item in the seed list '1,'"},
        {",1", "empty item in the seed list ',1'"},
        {"2,2", "seed 2 is listed twice"},
        {"1..5,3", "seed 3 is listed twice"},
        {"0..10,5..20", "seed 5 is listed twice"},
    };
    for (const Case& c : cases)
    {
        SeedList list = parsed("8");
        const std::string problem = SeedList::parse(c.text, list);
        EXPECT_EQ(problem.rfind(c.message, 0), 0u) << c.text << ": " << problem;
        EXPECT_EQ(problem.find('\n'), std::string::npos) << c.text;
        EXPECT_EQ(all(list), std::vector<std::uint32_t>{8}) << "a refused list leaves the old one: " << c.text;
    }
}

TEST(SeedList, SlicesInterleaveAndTogetherHoldEverySeedOnce)
{
    struct Case
    {
        const char* list;
        std::uint32_t index, count;
        std::vector<std::uint32_t> seeds;
    };
    const Case cases[] = {
        {"0..9", 0, 4, {0, 4, 8}},
        {"0..9", 1, 4, {1, 5, 9}},
        {"0..9", 3, 4, {3, 7}},
        {"0..9", 0, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"0..9", 11, 12, {}},
        {"1,5,9..11,20", 1, 2, {5, 10, 20}},
    };
    for (const Case& c : cases)
    {
        const SeedList slice = parsed(c.list).slice(shard(c.index, c.count));
        EXPECT_EQ(all(slice), c.seeds) << c.list << " " << c.index << "/" << c.count;
        EXPECT_EQ(slice.empty(), c.seeds.empty());
    }

    const SeedList list = parsed("3,10..14,40,4294967295");
    for (std::uint32_t count = 1; count <= 8; ++count)
    {
        std::multiset<std::uint32_t> seen;
        for (std::uint32_t index = 0; index < count; ++index)
        {
            const SeedList slice = list.slice(shard(index, count));
            for (std::uint32_t seed : all(slice))
            {
                seen.insert(seed);
                EXPECT_TRUE(slice.contains(seed));
                for (std::uint32_t other = 0; other < count; ++other)
                    EXPECT_EQ(list.slice(shard(other, count)).contains(seed), other == index) << seed;
            }
        }
        const std::vector<std::uint32_t> everySeed = all(list);
        EXPECT_EQ(seen, std::multiset<std::uint32_t>(everySeed.begin(), everySeed.end())) << count << " slices";
    }

    // Slices of the whole range and of a slice are still positions, not vectors.
    const SeedList third = parsed("0..4294967295").slice(shard(1, 3));
    EXPECT_EQ(third.size(), 1431655765u);
    EXPECT_EQ(third[1431655764u], 4294967293u);
    EXPECT_EQ(all(parsed("0..99").slice(shard(1, 2)).slice(shard(2, 5))),
              (std::vector<std::uint32_t>{5, 15, 25, 35, 45, 55, 65, 75, 85, 95}));
}

TEST(SeedShard, SlicesCountFromZero)
{
    struct Good
    {
        const char* text;
        std::uint32_t index, count;
    };
    for (const Good& c : {Good{"0/1", 0, 1}, Good{"3/4", 3, 4}, Good{"0/4294967295", 0, 4294967295u},
                          Good{"4294967294/4294967295", 4294967294u, 4294967295u}, Good{"01/02", 1, 2}})
    {
        SeedShard parsedShard;
        EXPECT_EQ(SeedShard::parse(c.text, parsedShard), "") << c.text;
        EXPECT_EQ(parsedShard.index, c.index) << c.text;
        EXPECT_EQ(parsedShard.count, c.count) << c.text;
    }

    struct Bad
    {
        const char* text;
        const char* message;
    };
    const Bad cases[] = {
        {"4/4", "'4/4': slices are numbered from 0 to 3"},
        {"1/1", "'1/1': slices are numbered from 0 to 0"},
        {"1/0", "'1/0' asks for a slice of 0 slices"},
        {"x/2", "'x/2' is not a slice I/N (whole numbers, I from 0 to N-1)"},
        {"1", "'1' is not a slice I/N"},
        {"/4", "'/4' is not a slice I/N"},
        {"1/", "'1/' is not a slice I/N"},
        {"-1/4", "'-1/4' is not a slice I/N"},
        {"1/4/2", "'1/4/2' is not a slice I/N"},
        {"1 /4", "'1 /4' is not a slice I/N"},
        {"0/4294967296", "'0/4294967296' is not a slice I/N"},
        {"", "'' is not a slice I/N"},
    };
    for (const Bad& c : cases)
    {
        SeedShard parsedShard;
        const std::string problem = SeedShard::parse(c.text, parsedShard);
        EXPECT_EQ(problem.rfind(c.message, 0), 0u) << c.text << ": " << problem;
        EXPECT_EQ(parsedShard.count, 1u) << c.text;
    }
}

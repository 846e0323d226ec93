#include "common/LinePool.hpp"

#include "agents/AntForage.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

using namespace orvik;

namespace
{
bool startsALine(const void* block)
{
    return reinterpret_cast<std::uintptr_t>(block) % LinePool::lineSize == 0;
}
} // namespace

// Every block starts a line and holds what was asked for, whatever the size
// (slab blocks and the heap's larger ones); blocks in use never overlap.
TEST(LinePool, BlocksStartALineAndDoNotOverlap)
{
    const std::size_t before = LinePool::blocksInUse();
    struct Block
    {
        unsigned char* at;
        std::size_t bytes;
    };
    std::vector<Block> blocks;
    for (const std::size_t bytes : {1u, 63u, 64u, 65u, 616u, 1280u, 4095u, 4096u, 4097u, 100000u})
    {
        for (int copy = 0; copy < 3; ++copy)
        {
            auto* at = static_cast<unsigned char*>(LinePool::allocate(bytes));
            ASSERT_TRUE(startsALine(at)) << bytes;
            std::memset(at, static_cast<int>(blocks.size() + 1), bytes);
            blocks.push_back({at, bytes});
        }
    }
    EXPECT_EQ(LinePool::blocksInUse(), before + blocks.size());
    for (std::size_t i = 0; i < blocks.size(); ++i)
        for (std::size_t byte = 0; byte < blocks[i].bytes; ++byte)
            ASSERT_EQ(blocks[i].at[byte], static_cast<unsigned char>(i + 1)) << "block " << i << " was overwritten";
    for (const Block& block : blocks)
        LinePool::release(block.at, block.bytes);
    EXPECT_EQ(LinePool::blocksInUse(), before);
}

// Goals are replaced on every trip: a freed block is what the next goal of
// its size gets, so the pool grows with the goals alive, not with those made.
TEST(LinePool, AFreedBlockServesTheNextOfItsSize)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "under AddressSanitizer every block is the heap's, to catch use after free";
#else
    const std::size_t slabs = LinePool::slabBytes();
    for (int trip = 0; trip < 100000; ++trip)
    {
        auto goal = std::make_unique<AntForage>();
        ASSERT_TRUE(startsALine(goal.get()));
    }
    EXPECT_LE(LinePool::slabBytes(), slabs + (std::size_t{1} << 16));
    void* first = LinePool::allocate(700);
    LinePool::release(first, 700);
    EXPECT_EQ(LinePool::allocate(700), first);
    LinePool::release(first, 700);
#endif
}

#ifndef ORVIK_LINE_POOL_HPP
#define ORVIK_LINE_POOL_HPP

#include <array>
#include <cstddef>
#include <new>
#include <vector>

namespace orvik
{
// Memory for the objects every tick reads (ants and their goals): blocks of
// whole cache lines, each starting one, so that what a tick reads of an
// object lies in as few lines as its layout allows. The allocator's own
// aligned blocks cost a gap before each block and cannot take back a freed
// block of another alignment: ants and the goals replaced on every trip
// then leave the heap a third larger. Here a freed block waits for the next
// block of its size, and slabs are carved one after another.
//
// One pool per process, used from one thread, like the random engine; its
// slabs stay until the process ends, as freed heap memory does. Under
// AddressSanitizer every block is the allocator's own, so that use after
// free is still caught.
class LinePool
{
public:
    static constexpr std::size_t lineSize = 64;

    // A block of at least `bytes`, aligned to a line (`alignment` may ask
    // for no more).
    static void* allocate(std::size_t bytes, std::size_t alignment = lineSize);
    // Takes back a block that allocate gave for `bytes`.
    static void release(void* block, std::size_t bytes) noexcept;

    // Blocks in use and bytes held in slabs, for tests.
    static std::size_t blocksInUse();
    static std::size_t slabBytes();

private:
    // Blocks up to this many lines come from slabs; larger ones from the heap.
    static constexpr std::size_t largestLines = 64;
    static constexpr std::size_t slabSize = std::size_t{1} << 16;

    struct FreeBlock
    {
        FreeBlock* next;
    };
    struct State
    {
        std::array<FreeBlock*, largestLines + 1> freeBlocks{};
        std::vector<void*> slabs;
        char* slabNext = nullptr;
        char* slabEnd = nullptr;
        std::size_t inUse = 0;
    };
    static State& state();
    static std::size_t linesOf(std::size_t bytes) { return (bytes + lineSize - 1) / lineSize; }
};
} // namespace orvik

#endif

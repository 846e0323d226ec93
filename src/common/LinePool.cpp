#include "common/LinePool.hpp"

#include <new>

namespace orvik
{
#if defined(__SANITIZE_ADDRESS__)
#define ORVIK_LINE_POOL_HEAP_ONLY 1
#endif

LinePool::State& LinePool::state()
{
    // Never destroyed: an ant or goal freed during the program's exit still
    // finds its pool.
    static State* const pool = new State;
    return *pool;
}

void* LinePool::allocate(std::size_t bytes, std::size_t alignment)
{
    if (alignment > lineSize)
        throw std::bad_alloc();
    const std::size_t lines = linesOf(bytes == 0 ? 1 : bytes);
    State& pool = state();
#ifndef ORVIK_LINE_POOL_HEAP_ONLY
    if (lines <= largestLines)
    {
        if (FreeBlock* block = pool.freeBlocks[lines])
        {
            pool.freeBlocks[lines] = block->next;
            ++pool.inUse;
            return block;
        }
        const std::size_t size = lines * lineSize;
        if (static_cast<std::size_t>(pool.slabEnd - pool.slabNext) < size)
        {
            // The rest of the old slab is left unused: at most a block's size.
            pool.slabs.reserve(pool.slabs.size() + 1);
            char* slab = static_cast<char*>(::operator new(slabSize, std::align_val_t(lineSize)));
            pool.slabs.push_back(slab);
            pool.slabNext = slab;
            pool.slabEnd = slab + slabSize;
        }
        void* block = pool.slabNext;
        pool.slabNext += size;
        ++pool.inUse;
        return block;
    }
#endif
    void* block = ::operator new(lines * lineSize, std::align_val_t(lineSize));
    ++pool.inUse;
    return block;
}

void LinePool::release(void* block, std::size_t bytes) noexcept
{
    if (!block)
        return;
    State& pool = state();
    --pool.inUse;
#ifndef ORVIK_LINE_POOL_HEAP_ONLY
    const std::size_t lines = linesOf(bytes == 0 ? 1 : bytes);
    if (lines <= largestLines)
    {
        auto* freed = static_cast<FreeBlock*>(block);
        freed->next = pool.freeBlocks[lines];
        pool.freeBlocks[lines] = freed;
        return;
    }
#else
    (void)bytes; // the heap frees by address alone
#endif
    ::operator delete(block, std::align_val_t(lineSize));
}

std::size_t LinePool::blocksInUse()
{
    return state().inUse;
}

std::size_t LinePool::slabBytes()
{
    return state().slabs.size() * slabSize;
}
} // namespace orvik

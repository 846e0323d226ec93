#include "output/HeapPolicy.hpp"

#include <cstdint>
#include <cstdlib> // defines __GLIBC__ where it applies

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#define ORVIK_TUNE_HEAP 1
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace orvik
{
namespace
{
#ifdef ORVIK_TUNE_HEAP
constexpr std::size_t megabyte = std::size_t{1} << 20;
#endif
} // namespace

void HeapPolicy::keepFreedMemory()
{
#ifdef ORVIK_TUNE_HEAP
    // Up to 256 MB freed at the top of the heap stays for reuse; blocks up to
    // the largest mapping threshold glibc allows (32 MB) come from the heap.
    mallopt(M_TRIM_THRESHOLD, 256 * megabyte);
    mallopt(M_TOP_PAD, 16 * megabyte);
    mallopt(M_MMAP_THRESHOLD, 32 * megabyte);
#endif
}

void HeapPolicy::useLargePages(std::size_t bytes)
{
#ifdef ORVIK_TUNE_HEAP
    static bool done = false;
    if (done)
        return;
    done = true;
    keepFreedMemory();
    bytes = bytes < 200 * megabyte ? bytes : 200 * megabyte; // stays below the trim threshold

    // Blocks below the mapping threshold come from the heap, which grows to
    // hold them; freed, they stay there as its free top.
    constexpr std::size_t blockSize = 16 * megabyte;
    void* blocks[16] = {};
    std::size_t count = 0;
    char* const before = static_cast<char*>(sbrk(0));
    while (count < 16 && count * blockSize < bytes)
    {
        void* block = std::malloc(blockSize);
        if (!block)
            break;
        // Used, so the compiler keeps the allocation; touches one small page.
        static_cast<volatile char*>(block)[0] = 0;
        blocks[count++] = block;
    }
    while (count > 0)
        std::free(blocks[--count]);
    char* const after = static_cast<char*>(sbrk(0));

    const std::uintptr_t hugePage = 2 * megabyte;
    const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(before) + hugePage - 1) & ~(hugePage - 1);
    const std::uintptr_t to = reinterpret_cast<std::uintptr_t>(after) & ~(hugePage - 1);
    if (before != reinterpret_cast<char*>(-1) && to > from)
        madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
    (void)bytes;
#endif
}
} // namespace orvik

#include "gui/FrameMemory.hpp"

#include <cstdlib> // defines __GLIBC__ where it applies

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace orvik
{
void FrameMemory::keepBetweenFrames()
{
#if defined(__GLIBC__)
    // Up to 256 MB freed at the top of the heap stays for reuse; blocks up to
    // the largest mapping threshold glibc allows (32 MB) come from the heap.
    constexpr int megabyte = 1024 * 1024;
    mallopt(M_TRIM_THRESHOLD, 256 * megabyte);
    mallopt(M_TOP_PAD, 16 * megabyte);
    mallopt(M_MMAP_THRESHOLD, 32 * megabyte);
#endif
}
} // namespace orvik

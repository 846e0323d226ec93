#ifndef ORVIK_HEAP_POLICY_HPP
#define ORVIK_HEAP_POLICY_HPP

#include <cstddef>

namespace orvik
{
// How the process's heap keeps and maps its memory: settings of the C
// library's allocator and of the kernel, made once at start-up. Where either
// is missing (another C library, a sanitizer's allocator, huge pages switched
// off) nothing changes. No tick and no pixel depends on them.
class HeapPolicy
{
public:
    // Freed memory stays for reuse instead of going back to the system. A
    // software renderer (Mesa's llvmpipe, as under Xvfb) allocates and frees
    // megabytes of scene data for every frame; handed back each time, all
    // those pages fault in again in the next frame.
    static void keepFreedMemory();

    // Thousands of ants and their goals lie scattered over tens of megabytes,
    // so with 4 KB pages nearly every ant's update misses the processor's
    // address translation cache (dearer still in a virtual machine). Grows
    // the heap by `bytes` now, kept for later allocations, and asks the
    // kernel to back it with 2 MB pages. Keeps freed memory, as above.
    static void useLargePages(std::size_t bytes = std::size_t{128} << 20);
};
} // namespace orvik

#endif

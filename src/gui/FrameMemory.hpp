#ifndef ORVIK_FRAME_MEMORY_HPP
#define ORVIK_FRAME_MEMORY_HPP

namespace orvik
{
// How the process keeps memory that a frame frees. A software renderer (Mesa's
// llvmpipe, as under Xvfb) allocates and frees several megabytes of scene data
// for every frame. By default the C library hands freed memory at the top of
// the heap back to the system and maps large blocks afresh, so every frame
// faults all those pages in again: about half the frame time for a large
// colony. Keeping freed memory for the next frame avoids that.
class FrameMemory
{
public:
    // Call once, before the first frame. Where the C library has no such
    // settings (or a sanitizer owns the heap) nothing changes.
    static void keepBetweenFrames();
};
} // namespace orvik

#endif

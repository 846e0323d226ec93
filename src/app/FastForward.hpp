#ifndef ORVIK_FAST_FORWARD_HPP
#define ORVIK_FAST_FORWARD_HPP

#include <cstdint>

namespace orvik
{
class ColonyHistory;
class ProgressBar;
class Simulator;

// Runs `ticks` ticks of a started simulation as fast as they go, with the
// very tick the window runs, so the run goes on from there exactly as if the
// user had waited. The statistics line stays quiet meanwhile and its
// interval, like the tick pacing, starts afresh afterwards. `history` gets
// every tick's sample, so its chart covers the ticks skipped over.
void fastForward(Simulator& simulator, std::uint32_t ticks, ColonyHistory& history, ProgressBar& progress);
} // namespace orvik

#endif

#ifndef ORVIK_FAST_FORWARD_HPP
#define ORVIK_FAST_FORWARD_HPP

#include <cstdint>
#include <functional>

namespace orvik
{
class ColonyHistory;
class Simulator;

// Runs `ticks` ticks of a started simulation as fast as they go, with the
// very tick the window runs, so the run goes on from there exactly as if the
// user had waited. The statistics line stays quiet meanwhile and its
// interval, like the tick pacing, starts afresh afterwards. `history` gets
// every tick's sample, so its chart covers the ticks skipped over. `ticked`
// hears after each tick how many have run, for a progress line, which the
// caller wipes once this returns.
void fastForward(Simulator& simulator, std::uint32_t ticks, ColonyHistory& history,
                 const std::function<void(std::uint32_t done)>& ticked);
} // namespace orvik

#endif

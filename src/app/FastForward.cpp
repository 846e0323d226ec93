/*
 * Ticks the simulator in a plain loop with statistics printing switched off, then restores that
 * setting.
 */
#include "app/FastForward.hpp"

#include "app/ProgressBar.hpp"
#include "sim/ColonyHistory.hpp"
#include "sim/Simulator.hpp"

namespace orvik
{
void fastForward(Simulator& simulator, std::uint32_t ticks, ColonyHistory& history, ProgressBar& progress)
{
    const bool statistics = simulator.printStatistics;
    simulator.printStatistics = false;
    // The starting state is sampled too, so 3 ticks hand the history 4 samples.
    history.record(simulator);
    for (std::uint32_t done = 0; done < ticks; ++done)
    {
        simulator.tick();
        history.record(simulator);
        progress.update(done + 1);
    }
    progress.clear();
    simulator.printStatistics = statistics;
    simulator.statsClock.restart();
    simulator.tickClock.restart();
}
} // namespace orvik

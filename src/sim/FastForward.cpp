#include "sim/FastForward.hpp"

#include "sim/ColonyHistory.hpp"
#include "sim/Simulator.hpp"

namespace orvik
{
void fastForward(Simulator& simulator, std::uint32_t ticks, ColonyHistory& history,
                 const std::function<void(std::uint32_t done)>& ticked)
{
    const bool statistics = simulator.printStatistics;
    simulator.printStatistics = false;
    history.record(simulator);
    for (std::uint32_t done = 0; done < ticks; ++done)
    {
        simulator.tick();
        history.record(simulator);
        ticked(done + 1);
    }
    simulator.printStatistics = statistics;
    simulator.statsClock.restart();
    simulator.tickClock.restart();
}
} // namespace orvik

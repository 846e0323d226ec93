#ifndef ORVIK_COLONY_STATUS_HPP
#define ORVIK_COLONY_STATUS_HPP

#include <cstdint>
#include <string>

namespace orvik
{
class Simulator;

// The numbers the status panel shows, read from the simulator and its world.
// Plain data: no drawing, so it is checked without a display.
struct ColonyStatus
{
    // Fills every field but `reachedTicksPerSecond`, which comes from a
    // TickRateMeter. Reuses the goal text's storage from the previous read.
    void read(const Simulator& simulator);

    bool operator==(const ColonyStatus& other) const;
    bool operator!=(const ColonyStatus& other) const { return !(*this == other); }

    std::uint32_t tick = 0;
    bool running = false;
    std::uint32_t ticksPerSecond = 0; // the speed setting
    std::uint32_t reachedTicksPerSecond = 0;
    std::uint32_t liveAnts = 0;
    std::uint32_t deadAnts = 0;
    std::uint32_t storeFood = 0; // the first hill's
    std::uint64_t pileFood = 0;
    std::uint32_t selectedAnts = 0;
    // The first selected ant in list order, when there is one.
    std::uint32_t selectedHunger = 0;
    bool selectedDead = false;
    // Its goal and the active subgoals below it, "AntForage > AntFindFood".
    std::string selectedGoals;
};
} // namespace orvik

#endif

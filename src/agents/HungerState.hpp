#ifndef ORVIK_HUNGER_STATE_HPP
#define ORVIK_HUNGER_STATE_HPP

#include "common/ColonyParameters.hpp"

#include <cstdint>

namespace orvik
{
// An ant's hunger level (percent) and the tick schedule on which it rises.
struct HungerState
{
    std::uint32_t level = 0;
    std::uint32_t interval = colonyParameters.hungerInterval;
    std::uint32_t nextIncreaseTick = colonyParameters.hungerInterval;
    std::uint32_t maximum = colonyParameters.starvingLevel;
};
} // namespace orvik

#endif

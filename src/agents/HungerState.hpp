#ifndef ORVIK_HUNGER_STATE_HPP
#define ORVIK_HUNGER_STATE_HPP

#include "common/Settings.hpp"

#include <cstdint>

namespace orvik
{
// An ant's hunger level (percent) and the tick schedule on which it rises.
struct HungerState
{
    std::uint32_t level = 0;
    std::uint32_t interval = settings::hungerInterval;
    std::uint32_t nextIncreaseTick = settings::hungerInterval;
    std::uint32_t maximum = settings::starvingLevel;
};
} // namespace orvik

#endif

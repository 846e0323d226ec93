#ifndef ORVIK_HUNGER_STATE_HPP
#define ORVIK_HUNGER_STATE_HPP

#include <cstdint>

namespace orvik
{
// An ant's hunger level (percent) and the tick schedule on which it rises.
struct HungerState
{
    std::uint32_t level = 0;
    std::uint32_t interval = 180;
    std::uint32_t nextIncreaseTick = 180;
    std::uint32_t maximum = 100;
};
} // namespace orvik

#endif

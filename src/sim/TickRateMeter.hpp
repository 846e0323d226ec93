#ifndef ORVIK_TICK_RATE_METER_HPP
#define ORVIK_TICK_RATE_METER_HPP

#include <SFML/System/Time.hpp>

#include <array>
#include <cstddef>
#include <cstdint>

namespace orvik
{
// The ticks per second actually reached over the last second: the speed
// setting is only an upper bound when frames are slow. Fed with the tick
// count and the time of each frame by the caller, so it reads no clock.
class TickRateMeter
{
public:
    // Readings closer together than this share one slot: the slots then
    // always reach back more than a second, whatever the frame rate.
    static constexpr std::int64_t slotMicroseconds = 31250;
    static constexpr std::size_t slotCount = 64;

    void record(std::uint32_t tickCount, sf::Time now);
    // Over the second before the latest reading (a little more, up to one
    // slot, or the whole run while it is younger than a second); 0 before
    // two readings.
    double ticksPerSecond() const;
    void reset();

private:
    struct Reading
    {
        std::int64_t microseconds = 0;
        std::uint32_t tickCount = 0;
    };

    const Reading& kept(std::size_t age) const;

    std::array<Reading, slotCount> slots{};
    std::size_t newest = 0;
    std::size_t count = 0;
    Reading latest;
};
} // namespace orvik

#endif

/*
 * Keeps a ring of spaced-out past readings plus the latest one, and gets the rate from the ticks
 * and time between the latest and a kept reading about a second older.
 */
#include "sim/TickRateMeter.hpp"

namespace orvik
{
void TickRateMeter::record(std::uint32_t tickCount, sf::Time now)
{
    // Updated on each call, even when the ring takes no new slot.
    latest = {now.asMicroseconds(), tickCount};
    if (count > 0 && latest.microseconds - slots[newest].microseconds < slotMicroseconds)
        return;
    newest = count == 0 ? 0 : (newest + 1) % slotCount;
    slots[newest] = latest;
    if (count < slotCount)
        ++count;
}

// Age 0 is the newest. Adding slotCount first avoids unsigned wrap: newest 2 and age 5 give slot
// 61.
const TickRateMeter::Reading& TickRateMeter::kept(std::size_t age) const
{
    return slots[(newest + slotCount - age) % slotCount];
}

double TickRateMeter::ticksPerSecond() const
{
    if (count == 0)
        return 0.0;
    constexpr std::int64_t second = 1000000;
    // The newest kept reading at least a second old, else the oldest.
    const Reading* start = &kept(count - 1);
    for (std::size_t age = 0; age < count; ++age)
    {
        if (latest.microseconds - kept(age).microseconds >= second)
        {
            start = &kept(age);
            break;
        }
    }
    const std::int64_t span = latest.microseconds - start->microseconds;
    // A single reading is compared with itself, giving a span of 0.
    if (span <= 0)
        return 0.0;
    // Unsigned difference: right across the counter's wrap as well.
    const std::uint32_t ticks = latest.tickCount - start->tickCount;
    return static_cast<double>(ticks) * 1e6 / static_cast<double>(span);
}

void TickRateMeter::reset()
{
    newest = 0;
    count = 0;
    latest = Reading();
}
} // namespace orvik

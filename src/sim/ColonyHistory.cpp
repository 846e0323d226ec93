/*
 * Keeps a bounded series of samples on a tick grid that coarsens as the run grows: record() and
 * offer() pass isDue() before storing, and a full store is thinned by halve() first.
 */
#include "sim/ColonyHistory.hpp"

#include "sim/ColonyStatus.hpp"
#include "sim/Simulator.hpp"

namespace orvik
{
// Capacities 0 and 1 become 2, and 5 becomes 6.
ColonyHistory::ColonyHistory(std::size_t capacity) : limit(capacity < 2 ? 2 : capacity + capacity % 2)
{
    stored.reserve(limit);
}

bool ColonyHistory::record(const Simulator& simulator)
{
    if (!isDue(simulator.tickCount))
        return false;
    ColonyStatus status;
    status.read(simulator);
    return offer({status.tick, status.liveAnts, status.storeFood, status.pileFood});
}

bool ColonyHistory::isDue(std::uint32_t tick) const
{
    return tick >= nextDue;
}

bool ColonyHistory::offer(const Sample& sample)
{
    if (!isDue(sample.tick))
        return false;
    if (stored.size() == limit)
    {
        halve();
        // Cannot happen when the sample was due on the finer grid: the
        // dropped last sample lay at least one fine interval before it.
        if (!isDue(sample.tick))
            return false;
    }
    stored.push_back(sample);
    // The next grid tick strictly after this sample: tick 130 at spacing 60 gives 180.
    nextDue = (sample.tick / spacing + 1) * spacing;
    ++changes;
    return true;
}

// Samples at 0, 60, 120 and 180 become 0 and 120, with spacing 120 and the next due at 240.
void ColonyHistory::halve()
{
    std::size_t kept = 0;
    for (std::size_t i = 0; i < stored.size(); i += 2)
        stored[kept++] = stored[i];
    stored.resize(kept);
    spacing *= 2;
    nextDue = (stored.back().tick / spacing + 1) * spacing;
    ++changes;
}

void ColonyHistory::clear()
{
    stored.clear();
    spacing = firstInterval;
    nextDue = 0;
    // Counts on instead of resetting, so a kept drawing sees the change.
    ++changes;
}
} // namespace orvik

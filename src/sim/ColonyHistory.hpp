#ifndef ORVIK_COLONY_HISTORY_HPP
#define ORVIK_COLONY_HISTORY_HPP

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvik
{
class Simulator;

// Live ants, store and pile food over the whole run, for the status panel's
// chart. One sample every 60 ticks; the storage is fixed, so when it is full
// every other sample is dropped and the interval doubles: the chart always
// spans the run so far at the finest resolution that fits.
class ColonyHistory
{
public:
    struct Sample
    {
        std::uint32_t tick = 0;
        std::uint32_t liveAnts = 0;
        std::uint32_t storeFood = 0;
        std::uint64_t pileFood = 0;
    };

    static constexpr std::size_t defaultCapacity = 256;
    static constexpr std::uint64_t firstInterval = 60;

    // The capacity is rounded up to an even number of at least 2, so halving
    // keeps the interval's grid.
    explicit ColonyHistory(std::size_t capacity = defaultCapacity);

    // Samples the simulator when a sample is due; counts the ants only then.
    // Called after every tick, samples lie exactly on the interval's grid;
    // called less often, each lands on the first call past its grid tick.
    bool record(const Simulator& simulator);
    bool isDue(std::uint32_t tick) const;
    // Keeps the sample when it is due, halving the history first when full.
    bool offer(const Sample& sample);
    void clear();

    const std::vector<Sample>& samples() const { return stored; }
    std::size_t capacity() const { return limit; }
    std::uint64_t interval() const { return spacing; }
    // Changes whenever the samples do, so a drawing can be kept until then.
    std::uint64_t version() const { return changes; }

private:
    void halve();

    std::vector<Sample> stored;
    std::size_t limit;
    std::uint64_t spacing = firstInterval;
    std::uint64_t nextDue = 0;
    std::uint64_t changes = 0;
};
} // namespace orvik

#endif

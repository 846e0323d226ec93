#ifndef ORVIK_COLONY_SNAPSHOT_HPP
#define ORVIK_COLONY_SNAPSHOT_HPP

#include <cstdint>
#include <string>

namespace orvik
{
class World;

// The colony's counts after a number of ticks: one CSV row, one checkpoint
// line, one point of the chart.
struct ColonySnapshot
{
    static ColonySnapshot take(const World& world, std::uint32_t ticks);

    static const char* csvHeader();
    std::string csvRow() const;
    std::string checkpointLine() const;

    std::uint32_t ticks = 0;
    std::uint64_t ants = 0;         // dead included
    std::uint64_t live = 0;
    std::uint64_t store = 0;        // the hill's food
    std::uint64_t piles = 0;        // emptied piles not yet erased included
    std::uint64_t pileFood = 0;
    std::uint64_t carrying = 0;     // dead included
    std::uint64_t meals = 0;
    std::uint64_t scentedEdges = 0; // distinct edges with pheromone left
};
} // namespace orvik

#endif

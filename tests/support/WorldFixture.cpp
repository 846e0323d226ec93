#include "support/WorldFixture.hpp"

#include "world/RandomSource.hpp"

namespace orvik::fixtures
{
SeededSimulation::SeededSimulation(std::uint32_t seed)
{
    simulator.printStatistics = false;
    seedRandom(seed);
    simulator.setWorld(std::make_unique<RandomWorld>());
    console.take(); // generation announces itself
}

void SeededSimulation::run(std::uint32_t ticks)
{
    for (std::uint32_t i = 0; i < ticks; ++i)
        simulator.tick();
}
} // namespace orvik::fixtures

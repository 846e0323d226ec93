#include "support/WorldFixture.hpp"

#include "support/ColonyCapture.hpp"
#include "world/RandomSource.hpp"

namespace orvik::fixtures
{
SeededSimulation::SeededSimulation(std::uint32_t seed)
{
    simulator.printStatistics = false;
    seedRandom(seed);
    // Generation announces itself on the console; keep test output quiet.
    CoutCapture quiet;
    simulator.setWorld(std::make_unique<RandomWorld>());
}

void SeededSimulation::run(std::uint32_t ticks)
{
    for (std::uint32_t i = 0; i < ticks; ++i)
        simulator.tick();
}
} // namespace orvik::fixtures

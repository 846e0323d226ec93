#include "support/WorldFixture.hpp"

#include "support/ColonyCapture.hpp"
#include "world/RandomSource.hpp"

namespace orvik::fixtures
{
SeededSimulation::SeededSimulation(std::uint32_t seed, bool withTextures)
{
    simulator.printStatistics = false;
    seedRandom(seed);
    // Generation announces itself on the console; keep test output quiet.
    CoutCapture quiet;
    auto world = std::make_unique<RandomWorld>();
    world->withTextures = withTextures;
    simulator.setWorld(std::move(world));
}

void SeededSimulation::run(std::uint32_t ticks)
{
    for (std::uint32_t i = 0; i < ticks; ++i)
        simulator.tick();
}
} // namespace orvik::fixtures

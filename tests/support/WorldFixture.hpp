#ifndef ORVIK_TESTS_WORLD_FIXTURE_HPP
#define ORVIK_TESTS_WORLD_FIXTURE_HPP

#include "gui/GuiEventManager.hpp"
#include "sim/Simulator.hpp"
#include "world/RandomWorld.hpp"

#include <cstdint>
#include <memory>

namespace orvik::fixtures
{
// A simulator with a generated world for a seed, ticked without a clock.
struct SeededSimulation
{
    // `withTextures` for tests that draw (they have a display).
    explicit SeededSimulation(std::uint32_t seed, bool withTextures = false);

    World& world() { return *simulator.world; }
    void run(std::uint32_t ticks);

    GuiEventManager events;
    Simulator simulator{events};
};
} // namespace orvik::fixtures

#endif

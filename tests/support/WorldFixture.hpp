#ifndef ORVIK_TESTS_WORLD_FIXTURE_HPP
#define ORVIK_TESTS_WORLD_FIXTURE_HPP

#include "gui/GuiEventManager.hpp"
#include "sim/Simulator.hpp"
#include "support/ConsoleCapture.hpp"
#include "support/FakeClock.hpp"
#include "world/RandomWorld.hpp"

#include <cstdint>
#include <memory>

namespace orvik::fixtures
{
// A simulator with a generated world for a seed, ticked without a clock.
// Its console holds what the simulation printed after generation; its clock
// moves only when a test advances it.
struct SeededSimulation
{
    // `withTextures` for tests that draw (they have a display).
    explicit SeededSimulation(std::uint32_t seed, bool withTextures = false);

    World& world() { return *simulator.world; }
    void run(std::uint32_t ticks);

    ConsoleCapture console;
    FakeClock clock;
    GuiEventManager events;
    Simulator simulator{events, console, clock};
};
} // namespace orvik::fixtures

#endif

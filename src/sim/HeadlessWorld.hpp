#ifndef ORVIK_HEADLESS_WORLD_HPP
#define ORVIK_HEADLESS_WORLD_HPP

#include "gui/GuiEventManager.hpp"
#include "sim/Simulator.hpp"

#include <cstdint>
#include <ostream>
#include <sstream>
#include <streambuf>

namespace orvik
{
class World;

// A seed's world for a run without a window, made the same way by a single
// run and an experiment's worker, so their rows are the same bytes: the
// random engine seeded, the world generated, and the lines generation printed
// passed on once each, without the start notice.
class HeadlessWorld
{
public:
    // Generates the world; when that fails, one more line on `err` says why.
    HeadlessWorld(std::uint32_t seed, std::ostream& err);
    ~HeadlessWorld();
    HeadlessWorld(const HeadlessWorld&) = delete;
    HeadlessWorld& operator=(const HeadlessWorld&) = delete;

    bool generated() const { return isGenerated; }
    World& world() { return *simulator.world; }
    // One tick; what the simulation prints while ticking is dropped.
    void tick();

private:
    std::ostringstream console;
    // The graphics library explains failed image loads that the objects
    // loading them report anyway.
    std::ostringstream graphicsLog;
    std::streambuf* previousGraphicsLog;
    GuiEventManager events; // outlives the simulator: ants unregister from it
    Simulator simulator;
    bool isGenerated = false;
};
} // namespace orvik

#endif

#ifndef ORVIK_SIMULATOR_PAINTER_HPP
#define ORVIK_SIMULATOR_PAINTER_HPP

#include "render/FrameBatch.hpp"
#include "render/NavGraphLayer.hpp"
#include "sim/FramePainter.hpp"

#include <cstdint>

namespace orvik
{
class Ant;
class World;

// Paints a simulator's world in layers, bottom to top: navigation graph,
// ant routes and pheromone (the overlays, under the frame's transform), then
// hills, dead, walking and carrying ants, the selected ant again, food piles
// and rocks. It only reads the simulation. Thousands of small pieces go out
// in a few batched draw calls, in the same order as one draw each.
class SimulatorPainter final : public FramePainter
{
public:
    void paint(const Simulator& simulator, sf::RenderTarget& target, sf::RenderStates states) override;

private:
    void paintNavGraph(const World& world, sf::RenderTarget& target, const sf::RenderStates& flat,
                       const sf::Transform& transform);
    void paintPheromones(const World& world, const sf::Transform& transform);
    void paintAnts(const World& world, bool showDeadAnts);

    FrameBatch batch;
    // The graph overlay, built once per world and kept.
    NavGraphLayer navGraphLayer;
    // The simulator's world serial the kept graph was built for.
    std::uint32_t navGraphWorld = 0;
};
} // namespace orvik

#endif

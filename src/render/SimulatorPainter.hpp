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

// Paints a simulator's world in layers, bottom to top: the ground when one is
// set (the window's grass), navigation graph,
// ant routes and pheromone (the overlays, under the frame's transform), then
// hills, dead, walking and carrying ants, the selected ant again, food piles
// and rocks. It only reads the simulation. Thousands of small pieces go out
// in a few batched draw calls, in the same order as one draw each.
class SimulatorPainter final : public FramePainter
{
public:
    void paint(const Simulator& simulator, sf::RenderTarget& target, sf::RenderStates states) override;
    // The frame's own work: reads the world and fills the batches as paint
    // does, without a drawing call (the ground and the kept graph picture,
    // which are only drawn, are left out). Returns the vertices gathered.
    std::size_t gather(const Simulator& simulator, sf::RenderStates states);

    // What lies under the world, drawn with the frame's states; none when
    // null. `opaque` says every pixel it covers is fully opaque, which lets
    // it share the graph overlay's kept picture. It must not change while set.
    void setGround(const sf::Drawable* ground, bool opaque);

private:
    // Paints on `target`, or only gathers when it is null.
    void paintFrame(const Simulator& simulator, sf::RenderTarget* target, sf::RenderStates states);
    void paintNavGraph(const World& world, sf::RenderTarget& target, const sf::RenderStates& flat,
                       const sf::Transform& transform, const NavGraphLayer::Ground& ground);
    void paintPheromones(const World& world, const sf::Transform& transform);
    void paintAnts(const World& world, bool showDeadAnts);

    FrameBatch batch;
    const sf::Drawable* ground = nullptr;
    bool groundOpaque = false;
    // The graph overlay, built once per world and kept.
    NavGraphLayer navGraphLayer;
    // The simulator's world serial the kept graph was built for.
    std::uint32_t navGraphWorld = 0;
};
} // namespace orvik

#endif

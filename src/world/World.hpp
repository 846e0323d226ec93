#ifndef ORVIK_WORLD_HPP
#define ORVIK_WORLD_HPP

#include "agents/Ant.hpp"
#include "common/Clock.hpp"
#include "world/AntFoodPile.hpp"
#include "world/AntHome.hpp"
#include "world/Node.hpp"

#include <SFML/Graphics/Sprite.hpp>

#include <iostream>
#include <memory>
#include <vector>

namespace orvik
{
class GuiEventManager;

// Everything the simulation acts on. Members are destroyed in reverse order
// (hills, piles, rocks, ants, nodes): piles still find their nodes alive.
class World
{
public:
    World() = default;
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    virtual ~World();

    virtual void generate(GuiEventManager& manager) = 0;

    GuiEventManager* guiEventManager = nullptr;
    // Where the world and all it makes (hill, piles, ants) print and read the
    // time; the simulator hands in its own before generating.
    std::ostream* console = &std::cout;
    const Clock* clock = &Clock::real();
    std::vector<Node> nodes;
    std::vector<std::unique_ptr<Ant>> ants;
    std::vector<sf::Sprite> rocks;
    std::vector<std::unique_ptr<AntFoodPile>> foodPiles;
    std::vector<std::unique_ptr<AntHome>> antHills;
};
} // namespace orvik

#endif

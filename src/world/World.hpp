#ifndef ORVIK_WORLD_HPP
#define ORVIK_WORLD_HPP

#include "agents/Ant.hpp"
#include "world/AntFoodPile.hpp"
#include "world/AntHome.hpp"
#include "world/Node.hpp"

#include <SFML/Graphics/Sprite.hpp>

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
    std::vector<Node> nodes;
    std::vector<std::unique_ptr<Ant>> ants;
    std::vector<sf::Sprite> rocks;
    std::vector<std::unique_ptr<AntFoodPile>> foodPiles;
    std::vector<std::unique_ptr<AntHome>> antHills;
};
} // namespace orvik

#endif

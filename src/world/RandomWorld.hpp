#ifndef ORVIK_RANDOM_WORLD_HPP
#define ORVIK_RANDOM_WORLD_HPP

#include "common/Settings.hpp"
#include "world/World.hpp"

#include <SFML/Graphics/Rect.hpp>

#include <array>
#include <cstdint>

namespace orvik
{
class SharedImage;

// A world filled from the seeded random source, every draw in a fixed order.
class RandomWorld : public World
{
public:
    static constexpr const char* rockImageFile = "rock - stylized.png";

    void generate(GuiEventManager& manager) override;

    // The joined grid alone, before piles, rocks, the hill and ants (tests, benchmarks).
    void buildGraphOnly() { buildGrid(); }

    static SharedImage* rockTexture;

private:
    using Grid = std::array<std::array<Node*, settings::gridSize>, settings::gridSize>;

    void buildGrid();
    void connectGrid(Grid& grid);
    void placeFoodPiles();
    void placeRocks();
    void placeAntHill();
    void placeAnts(AntHome& hill);
    std::uint32_t pickFreeNode(std::uint32_t maxIndex) const;
    sf::Sprite makeRock(std::int32_t x, std::int32_t y);
    void clearEdgesUnder(const sf::FloatRect& rectangle);

    std::vector<Node*> occupied;
};
} // namespace orvik

#endif

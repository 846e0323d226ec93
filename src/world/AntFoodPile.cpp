#include "world/AntFoodPile.hpp"

#include "world/Node.hpp"

#include <SFML/Graphics/RenderTarget.hpp>

#include <iostream>

namespace orvik
{
SharedImage* AntFoodPile::foodPileTexture = nullptr;
bool AntFoodPile::foodPileTextureLoaded = false;

AntFoodPile::AntFoodPile(std::uint32_t pileAmount, Node* pileNode) : amount(pileAmount), node(pileNode)
{
    if (!foodPileTextureLoaded)
    {
        if (!foodPileTexture)
            foodPileTexture = new SharedImage(); // kept until the process ends
        if (foodPileTexture->load(imagePath))
            foodPileTextureLoaded = true;
        else
            std::cout << "Unable to load ant food pile image: " << imagePath << std::endl;
    }
    foodPileTexture->applyTo(sprite);
    const sf::FloatRect bounds = sprite.getLocalBounds();
    sprite.setOrigin(bounds.width / 2, bounds.height / 2);
    sprite.setPosition(static_cast<float>(node->x), static_cast<float>(node->y));
    node->foodPile = this;
}

AntFoodPile::~AntFoodPile()
{
    node->foodPile = nullptr;
}

bool AntFoodPile::takeFood()
{
    if (amount == 0)
        return false;
    --amount;
    if (amount == 0)
        node->foodPile = nullptr;
    return true;
}

void AntFoodPile::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    if (amount > 0)
        target.draw(sprite, states);
}
} // namespace orvik

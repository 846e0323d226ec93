#ifndef ORVIK_ARRIVAL_SHAPE_HPP
#define ORVIK_ARRIVAL_SHAPE_HPP

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Sprite.hpp>

namespace orvik
{
// The bounds of an ant's shown image, bit for bit what
// sf::Sprite::getGlobalBounds gives, in fewer steps. An ant asks for them on
// every step near a node but turns only when it heads for a new one, so the
// terms that do not depend on the position are kept until the image or its
// rotation changes. Only for images whose origin, scale and size stay as they
// were once the ant has set them up (checked in debug builds).
class ArrivalShape
{
public:
    // The bounds of `image` placed at `position` (the ant's, which the
    // image is given only when it is drawn).
    sf::FloatRect boundsOf(const sf::Sprite& image, sf::Vector2f position);
    // The corners of `image` placed at `position`, in the order of its
    // vertices ((0,0), (0,h), (w,0), (w,h) of its local rectangle): bit for
    // bit what its transform at that position gives them.
    void cornersOf(const sf::Sprite& image, sf::Vector2f position, sf::Vector2f (&corners)[4]);
    // How far from its position any point of `image`'s bounds can lie, at
    // any rotation (before rounding).
    static float reachOf(const sf::Sprite& image);

private:
    // Keeps the terms, or works them out anew for another image or rotation.
    void fitTo(const sf::Sprite& image);
    // Works out the terms for `image` at its rotation.
    void fit(const sf::Sprite& image);
    // Whether `image`'s origin, scale and size are those the terms were worked out for.
    bool fitsShape(const sf::Sprite& image) const;

    const sf::Sprite* image = nullptr;
    float rotation = 0, originX = 0, originY = 0, scaleX = 0, scaleY = 0, width = -1, height = -1;
    float cornerX[4] = {}, cornerY[4] = {};
    float shiftX = 0, shiftY = 0;
};
} // namespace orvik

#endif

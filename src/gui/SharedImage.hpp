#ifndef ORVIK_SHARED_IMAGE_HPP
#define ORVIK_SHARED_IMAGE_HPP

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/Vector2.hpp>

#include <memory>
#include <ostream>
#include <string>

namespace orvik
{
// An image shared by every object of a kind (all ants, all rocks...).
//
// SFML cannot create a texture without a graphics context, yet a tick's
// outcome depends on image sizes (ant bounds, rock reach). Loaded with a
// texture the sprites get the real texture; without, they get a texture
// rectangle of the image's pixel size, read from the file with sf::Image.
// Either way the sprite's bounds are identical. Only a program that has (or
// will have) a window asks for textures.
class SharedImage
{
public:
    // Loads the whole image; false (and an empty image) when it cannot be read.
    bool load(const std::string& path, bool withTexture);

    // Shows the whole image on the sprite, resetting its texture rectangle.
    void applyTo(sf::Sprite& sprite) const;

    // For images that every new object tries again until one load succeeds:
    // creates `image` on first use, loads it unless `loaded`, and prints
    // `failurePrefix` and the path on `console` when loading fails.
    static void loadUntilLoaded(SharedImage*& image, bool& loaded, const std::string& path,
                                const std::string& failurePrefix, bool withTexture, std::ostream& console);

    // Centres the sprite on a node position, showing the whole image.
    void placeCentred(sf::Sprite& sprite, float x, float y) const;

    sf::Vector2u getSize() const;
    const sf::Texture* getTexture() const;

private:
    std::unique_ptr<sf::Texture> texture;
    sf::Vector2u size;
};
} // namespace orvik

#endif

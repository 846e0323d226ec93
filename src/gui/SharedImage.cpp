/*
 * Loads an image as a texture or only for its pixel size, and fits sprites to the result. Once a
 * load has created the texture, applyTo uses it from then on. Sprites take the size when applied,
 * so the load has to come first.
 */
#include "gui/SharedImage.hpp"

#include "gui/ImageSizeLimit.hpp"

#include <SFML/Graphics/Image.hpp>

namespace orvik
{
bool SharedImage::load(const std::string& path, bool withTexture)
{
    if (!ImageSizeLimit::allows(path))
    {
        size = sf::Vector2u();
        return false;
    }
    if (withTexture)
    {
        // The texture object is reused across loads, because sprites keep a pointer to it.
        if (!texture)
            texture = std::make_unique<sf::Texture>();
        const bool loaded = texture->loadFromFile(path);
        size = texture->getSize();
        return loaded;
    }
    sf::Image image;
    const bool loaded = image.loadFromFile(path);
    size = loaded ? image.getSize() : sf::Vector2u();
    return loaded;
}

void SharedImage::applyTo(sf::Sprite& sprite) const
{
    if (texture)
        sprite.setTexture(*texture, true);
    else
        sprite.setTextureRect(sf::IntRect(0, 0, static_cast<int>(size.x), static_cast<int>(size.y)));
}

void SharedImage::loadUntilLoaded(SharedImage*& image, bool& loaded, const std::string& path,
                                  const std::string& failurePrefix, bool withTexture, std::ostream& console)
{
    if (loaded)
        return;
    // Created even if the load then fails, so the next call retries on the same object.
    if (!image)
        image = new SharedImage(); // kept until the process ends
    if (image->load(path, withTexture))
        loaded = true;
    else
        console << failurePrefix << path << std::endl;
}

void SharedImage::placeCentred(sf::Sprite& sprite, float x, float y) const
{
    // Must run first, as the bounds come from the rectangle it sets: 64x32 pixels give the origin
    // (32, 16).
    applyTo(sprite);
    const sf::FloatRect bounds = sprite.getLocalBounds();
    sprite.setOrigin(bounds.width / 2, bounds.height / 2);
    sprite.setPosition(x, y);
}

sf::Vector2u SharedImage::getSize() const
{
    return size;
}

const sf::Texture* SharedImage::getTexture() const
{
    return texture.get();
}
} // namespace orvik

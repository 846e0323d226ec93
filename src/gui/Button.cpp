/*
 * Switches a button between its default, hover and click images as the mouse acts on it. Direct
 * events, sent only for points inside getBounds, put the hover or click image up and restart that
 * image's stopwatch. Broadcast moves, heard wherever the pointer is, bring the default image back
 * once that time has passed. currentImage only points at a sprite and owns none, while notify
 * moves all three images together so that a swap finds them at the same position.
 */
#include "gui/Button.hpp"

#include "common/Settings.hpp"

#include <Poco/UUIDGenerator.h>
#include <SFML/Graphics/RenderTarget.hpp>

namespace orvik
{
namespace
{
// Origins sit slightly right of and below the centre; images turn about that point.
sf::Vector2f offCentreOrigin(const sf::FloatRect& bounds)
{
    return sf::Vector2f(static_cast<float>(bounds.width / settings::imageOriginDivisor),
                        static_cast<float>(bounds.height / settings::imageOriginDivisor));
}
} // namespace

Button::Button(GuiEventManager& manager, std::ostream& consoleSink, const Clock& timeSource)
    : guiEventManager(manager), console(consoleSink), id(Poco::UUIDGenerator::defaultGenerator().createRandom()),
      hoverClock(timeSource), clickClock(timeSource)
{
    guiEventManager.addDirectClickObserver(*this);
    // Both kinds of move are needed: the direct one shows the hover image, this one lets it lapse
    // after the pointer has left the bounds.
    guiEventManager.addMouseMoveObserver(*this);
    guiEventManager.addDirectMouseMoveObserver(*this);
    addPositionObserver(*this);
}

Button::~Button()
{
    // The manager finds the entries to remove through getId, so this has to happen here, while id
    // still exists.
    guiEventManager.removeDirectClickObserver(*this);
    guiEventManager.removeMouseMoveObserver(*this);
    guiEventManager.removeDirectMouseMoveObserver(*this);
    onHoverImage.reset();
    onClickImage.reset();
    defaultImage.reset();
}

void Button::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    if (currentImage)
        target.draw(*currentImage, states);
}

sf::FloatRect Button::getBounds() const
{
    // Without an image there is nothing to hit.
    return currentImage ? currentImage->getGlobalBounds() : sf::FloatRect();
}

void Button::onDirectGuiEvent(const sf::Event& event)
{
    if (event.type == sf::Event::MouseButtonReleased)
    {
        if (onClickImage && currentImage != onClickImage.get())
        {
            currentImage = onClickImage.get();
            clickClock.restart();
            console << "Button: onDirectGuiEvent: currentImage = onClickImage.get();" << std::endl;
        }
    }
    else if (event.type == sf::Event::MouseMoved)
    {
        // The click image outranks the hover image, so moving over a button just clicked does not
        // replace it. Moves made while the hover image is already up do not restart hoverClock.
        if (onHoverImage && currentImage != onHoverImage.get() && currentImage != onClickImage.get())
        {
            currentImage = onHoverImage.get();
            hoverClock.restart();
            console << "Button: onDirectGuiEvent: currentImage = onHoverImage.get()" << std::endl;
        }
    }
}

Poco::UUID Button::getId() const
{
    return id;
}

void Button::onGuiEvent(const sf::Event& event)
{
    if (event.type != sf::Event::MouseMoved)
        return;
    if (currentImage == defaultImage.get())
        return;
    // Expiry is checked only when the mouse moves, so under a still pointer an image stays up past
    // its time. If the pointer is still inside the bounds, the next move there brings the hover
    // image back.
    if ((hoverExpired() && currentImage == onHoverImage.get()) ||
        (clickExpired() && currentImage == onClickImage.get()))
    {
        currentImage = defaultImage.get();
        console << "Button: onGuiEvent: currentImage = defaultImage.get()" << std::endl;
    }
}

void Button::notify(const sf::Vector2f& newPosition)
{
    if (defaultImage)
        defaultImage->setPosition(newPosition.x, newPosition.y);
    if (onClickImage)
        onClickImage->setPosition(newPosition.x, newPosition.y);
    if (onHoverImage)
        onHoverImage->setPosition(newPosition.x, newPosition.y);
}

void Button::centerImageOrigins()
{
    currentImage->setOrigin(offCentreOrigin(defaultImage->getGlobalBounds()));
    for (sf::Sprite* image : {defaultImage.get(), onClickImage.get(), onHoverImage.get()})
        if (image)
            image->setOrigin(offCentreOrigin(image->getGlobalBounds()));
}

void Button::setCurrentImage(sf::Sprite& sprite)
{
    // The new sprite takes over the position and rotation of the old one but keeps its own scale
    // and origin. Only its address is stored, so it must outlive its use as currentImage.
    if (currentImage)
    {
        sprite.setPosition(currentImage->getPosition());
        sprite.setRotation(currentImage->getRotation());
    }
    currentImage = &sprite;
}

void Button::resetImage(const sf::Vector2f& imagePosition, float rotation)
{
    if (!defaultImage)
        return;
    currentImage = defaultImage.get();
    currentImage->setPosition(imagePosition);
    currentImage->setRotation(rotation);
}

bool Button::hoverExpired() const
{
    // The comparison is strict: at exactly hoverImageMilliseconds the image has not expired yet.
    return currentImage && currentImage == onHoverImage.get() &&
           hoverClock.getElapsedTime().asMilliseconds() > settings::hoverImageMilliseconds;
}

bool Button::clickExpired() const
{
    return currentImage && currentImage == onClickImage.get() &&
           clickClock.getElapsedTime().asMilliseconds() > settings::clickImageMilliseconds;
}
} // namespace orvik

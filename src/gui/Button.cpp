#include "gui/Button.hpp"

#include "common/Settings.hpp"

#include <Poco/UUIDGenerator.h>
#include <SFML/Graphics/RenderTarget.hpp>

#include <algorithm>
#include <cassert>
#include <cmath>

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
    guiEventManager.addMouseMoveObserver(*this);
    guiEventManager.addDirectMouseMoveObserver(*this);
    addPositionObserver(*this);
}

Button::~Button()
{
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

const Button::BoundsTerms& Button::boundsTerms() const
{
    const sf::Sprite& image = *currentImage;
    const float rotation = image.getRotation();
    if (fixedImageShapes && terms.image == &image && terms.rotation == rotation)
    {
        assert(termsFitShape(image) && "an image changed its shape while fixedImageShapes was set");
        return terms;
    }
    if (terms.image == &image && terms.rotation == rotation && termsFitShape(image))
        return terms;
    const sf::Vector2f origin = image.getOrigin();
    const sf::Vector2f scale = image.getScale();
    const sf::FloatRect local = image.getLocalBounds();

    // The single-precision steps of sf::Transformable::getTransform and
    // sf::Transform::transformRect, split where the position comes in.
    const float angle = -rotation * 3.141592654f / 180.f;
    const auto cosine = static_cast<float>(std::cos(angle));
    const auto sine = static_cast<float>(std::sin(angle));
    const float sxc = scale.x * cosine;
    const float syc = scale.y * cosine;
    const float sxs = scale.x * sine;
    const float sys = scale.y * sine;
    const float a10 = -sxs;
    const float xs[4] = {local.left, local.left, local.left + local.width, local.left + local.width};
    const float ys[4] = {local.top, local.top + local.height, local.top, local.top + local.height};
    for (int i = 0; i < 4; ++i)
    {
        terms.cornerX[i] = sxc * xs[i] + sys * ys[i];
        terms.cornerY[i] = a10 * xs[i] + syc * ys[i];
    }
    terms.shiftX = -origin.x * sxc - origin.y * sys;
    terms.shiftY = origin.x * sxs - origin.y * syc;
    terms.image = &image;
    terms.rotation = rotation;
    terms.originX = origin.x;
    terms.originY = origin.y;
    terms.scaleX = scale.x;
    terms.scaleY = scale.y;
    terms.width = local.width;
    terms.height = local.height;
    return terms;
}

bool Button::termsFitShape(const sf::Sprite& image) const
{
    const sf::Vector2f origin = image.getOrigin();
    const sf::Vector2f scale = image.getScale();
    const sf::FloatRect local = image.getLocalBounds();
    return terms.originX == origin.x && terms.originY == origin.y && terms.scaleX == scale.x &&
           terms.scaleY == scale.y && terms.width == local.width && terms.height == local.height;
}

sf::FloatRect Button::getBounds() const
{
    // Without an image there is nothing to hit.
    if (!currentImage)
        return sf::FloatRect();

    // Bit for bit what sf::Sprite::getGlobalBounds gives, in fewer steps.
    const BoundsTerms& t = boundsTerms();
    const sf::Vector2f position = currentImage->getPosition();
    const float tx = t.shiftX + position.x;
    const float ty = t.shiftY + position.y;
    float left = t.cornerX[0] + tx;
    float top = t.cornerY[0] + ty;
    float right = left;
    float bottom = top;
    for (int i = 1; i < 4; ++i)
    {
        const float x = t.cornerX[i] + tx;
        const float y = t.cornerY[i] + ty;
        if (x < left)
            left = x;
        else if (x > right)
            right = x;
        if (y < top)
            top = y;
        else if (y > bottom)
            bottom = y;
    }
    return sf::FloatRect(left, top, right - left, bottom - top);
}

float Button::reachOf(const sf::Sprite& image)
{
    const sf::FloatRect local = image.getLocalBounds();
    const sf::Vector2f origin = image.getOrigin();
    const sf::Vector2f scale = image.getScale();
    double reach = 0;
    for (const float x : {local.left, local.left + local.width})
        for (const float y : {local.top, local.top + local.height})
            reach = std::max(reach, std::hypot(static_cast<double>((x - origin.x) * scale.x),
                                               static_cast<double>((y - origin.y) * scale.y)));
    return static_cast<float>(reach);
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
    if ((hoverExpired() && currentImage == onHoverImage.get()) ||
        (clickExpired() && currentImage == onClickImage.get()))
    {
        currentImage = defaultImage.get();
        console << "Button: onGuiEvent: currentImage = defaultImage.get()" << std::endl;
    }
}

void Button::notify(const sf::Vector2f& newPosition)
{
    // Spelled out: an ant calls this on every step.
    if (defaultImage)
        defaultImage->setPosition(newPosition.x, newPosition.y);
    if (onClickImage)
        onClickImage->setPosition(newPosition.x, newPosition.y);
    if (onHoverImage)
        onHoverImage->setPosition(newPosition.x, newPosition.y);
}

void Button::moveShownImage(const sf::Vector2f& newPosition)
{
    if (!observedOnlyBy(this))
    {
        setPosition(newPosition);
        return;
    }
    position = newPosition;
    if (currentImage &&
        (currentImage == defaultImage.get() || currentImage == onClickImage.get() || currentImage == onHoverImage.get()))
        currentImage->setPosition(newPosition.x, newPosition.y);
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
    return currentImage && currentImage == onHoverImage.get() &&
           hoverClock.getElapsedTime().asMilliseconds() > settings::hoverImageMilliseconds;
}

bool Button::clickExpired() const
{
    return currentImage && currentImage == onClickImage.get() &&
           clickClock.getElapsedTime().asMilliseconds() > settings::clickImageMilliseconds;
}
} // namespace orvik

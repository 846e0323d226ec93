#ifndef ORVIK_BUTTON_HPP
#define ORVIK_BUTTON_HPP

#include "common/Clock.hpp"
#include "gui/DirectGuiEventObserver.hpp"
#include "gui/GuiEventManager.hpp"
#include "gui/GuiEventObserver.hpp"
#include "gui/GuiWidget.hpp"
#include "gui/Observer.hpp"

#include <Poco/UUID.h>
#include <SFML/Graphics/Sprite.hpp>
#include <boost/noncopyable.hpp>

#include <iostream>
#include <memory>

namespace orvik
{
// A widget that reacts to the mouse: it shows its default, hover or click
// image, registers with the event manager for the mouse events it needs and
// removes itself, by identity, when destroyed.
class Button : private boost::noncopyable,
               public GuiWidget,
               public DirectGuiEventObserver,
               public GuiEventObserver,
               public Observer<sf::Vector2f>
{
public:
    // Trace lines go to `console`; the image expiry reads `clock`.
    explicit Button(GuiEventManager& guiEventManager, std::ostream& console = std::cout,
                    const Clock& clock = Clock::real());
    ~Button() override;

    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

    sf::FloatRect getBounds() const override;
    // How far from its position any point of `image`'s bounds can lie, at
    // any rotation (before rounding).
    static float reachOf(const sf::Sprite& image);
    void onDirectGuiEvent(const sf::Event& event) override;
    Poco::UUID getId() const override;
    void onGuiEvent(const sf::Event& event) override;
    void notify(const sf::Vector2f& newPosition) override;
    // Moves the button and, when it is one of the button's own, the image it
    // shows; its hidden images stay where they were. For an owner that moves
    // every step and gives an image its position when it shows it
    // (setCurrentImage, resetImage). While anything but the button observes
    // the position, the same as setPosition.
    void moveShownImage(const sf::Vector2f& newPosition);

    void centerImageOrigins();
    void setCurrentImage(sf::Sprite& sprite);
    void resetImage(const sf::Vector2f& imagePosition, float rotation);
    bool hoverExpired() const;
    bool clickExpired() const;

    GuiEventManager& guiEventManager;
    std::ostream& console;
    Poco::UUID id;
    sf::Sprite* currentImage = nullptr;
    std::unique_ptr<sf::Sprite> defaultImage;
    std::unique_ptr<sf::Sprite> onClickImage;
    std::unique_ptr<sf::Sprite> onHoverImage;
    Stopwatch hoverClock;
    Stopwatch clickClock;
    // Set by an owner whose images, once set up, only move, turn and change
    // colour: the bounds then need to be worked out afresh only when the image
    // or its rotation changes, not re-checked on every call.
    bool fixedImageShapes = false;

private:
    // The parts of the current image's bounds that do not depend on its
    // position, kept between calls: an ant asks for its bounds on every step
    // but turns only when it heads for a new node.
    struct BoundsTerms
    {
        const sf::Sprite* image = nullptr;
        float rotation = 0, originX = 0, originY = 0, scaleX = 0, scaleY = 0, width = -1, height = -1;
        float cornerX[4] = {}, cornerY[4] = {};
        float shiftX = 0, shiftY = 0;
    };
    const BoundsTerms& boundsTerms() const;
    // Whether `image`'s origin, scale and size are those the terms were worked out for.
    bool termsFitShape(const sf::Sprite& image) const;

    mutable BoundsTerms terms;
};
} // namespace orvik

#endif

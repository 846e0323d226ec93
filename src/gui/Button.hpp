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
    void onDirectGuiEvent(const sf::Event& event) override;
    Poco::UUID getId() const override;
    void onGuiEvent(const sf::Event& event) override;
    void notify(const sf::Vector2f& newPosition) override;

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
};
} // namespace orvik

#endif

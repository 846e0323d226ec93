/*
 * Turns wheel and arrow key events into changes of one stored view and hands that view to the
 * render target. The constructor registers for both event kinds; attach supplies the target, and
 * changes made before it are kept in the view.
 */
#include "gui/ViewManager.hpp"

#include <Poco/UUIDGenerator.h>

namespace orvik
{
namespace
{
constexpr float panStep = 25.0f;
}

ViewManager::ViewManager(GuiEventManager& guiEventManager)
    : id(Poco::UUIDGenerator::defaultGenerator().createRandom()),
      view(sf::Vector2f(400.0f, 400.0f), sf::Vector2f(800.0f, 800.0f))
{
    guiEventManager.addKeyPressObserver(*this);
    guiEventManager.addMouseWheelObserver(*this);
}

void ViewManager::onGuiEvent(const sf::Event& event)
{
    if (event.type == sf::Event::KeyPressed)
    {
        handleKeyPress(event);
    }
    else if (event.type == sf::Event::MouseWheelMoved)
    {
        // Only the sign counts; a delta of 0 still re-applies the view.
        if (event.mouseWheel.delta > 0)
            view.zoom(0.95f);
        else if (event.mouseWheel.delta < 0)
            view.zoom(1.05f);
        apply();
    }
}

Poco::UUID ViewManager::getId() const
{
    return id;
}

void ViewManager::handleKeyPress(const sf::Event& event)
{
    const sf::Vector2f centre = view.getCenter();
    const sf::Vector2f size = view.getSize();
    const auto width = static_cast<float>(worldWidth);
    const auto height = static_cast<float>(worldHeight);
    sf::Vector2f offset;
    switch (event.key.code)
    {
    case sf::Keyboard::Left:
        // Tested before the move, so the last step may overshoot the edge by less than panStep: at
        // width 800, centre 410 passes and becomes 385, showing 15 units beyond 0.
        if (!(centre.x > size.x * 0.5f))
            return;
        offset = sf::Vector2f(-panStep, 0);
        break;
    case sf::Keyboard::Right:
        if (!(width - size.x * 0.5f > centre.x))
            return;
        offset = sf::Vector2f(panStep, 0);
        break;
    case sf::Keyboard::Up:
        if (!(centre.y > size.y * 0.5f))
            return;
        offset = sf::Vector2f(0, -panStep);
        break;
    case sf::Keyboard::Down:
        if (!(height - size.y * 0.5f > centre.y))
            return;
        offset = sf::Vector2f(0, panStep);
        break;
    default:
        return;
    }
    view.move(offset);
    apply();
}

void ViewManager::attach(sf::RenderTarget& target)
{
    window = &target;
    view.setViewport(sf::FloatRect(0, 0, 1, 1));
    // Zoom and move build on the view as it stands, so a second call would add up. From the
    // constructor's values, 800 * 3.95 gives 3160 units a side around 1550, spanning -30 to 3130.
    view.zoom(3.95f);
    view.move(1150, 1150);
    target.setView(view);
}

void ViewManager::apply()
{
    // The target keeps its own copy of the view, so each change must be set again.
    if (window)
        window->setView(view);
}
} // namespace orvik

#ifndef ORVIK_GUI_WIDGET_HPP
#define ORVIK_GUI_WIDGET_HPP

#include "gui/Observer.hpp"

#include <SFML/Graphics/Drawable.hpp>
#include <SFML/System/Vector2.hpp>

#include <vector>

namespace orvik
{
// A drawable with a world position that tells its observers when it moves.
class GuiWidget : public sf::Drawable
{
public:
    ~GuiWidget() override = default;

    // Virtual for owners that move on every step and need to know whether
    // anything else listens.
    virtual void addPositionObserver(Observer<sf::Vector2f>& observer);
    void setPosition(const sf::Vector2f& newPosition);
    sf::Vector2f getPosition() const;
    const std::vector<Observer<sf::Vector2f>*>& positionObservers() const { return observers; }

    sf::Vector2f position;

protected:
    // Tells every position observer of the current position, in list order.
    // Out of line: callers that move every tick keep their common path short.
    [[gnu::noinline]] void notifyPositionObservers();

private:
    std::vector<Observer<sf::Vector2f>*> observers;
};
} // namespace orvik

#endif

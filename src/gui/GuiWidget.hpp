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

    void addPositionObserver(Observer<sf::Vector2f>& observer);
    void setPosition(const sf::Vector2f& newPosition);
    sf::Vector2f getPosition() const;
    const std::vector<Observer<sf::Vector2f>*>& positionObservers() const { return observers; }
    // Whether `observer` is the only one told of moves: one compare for
    // callers that check it on every step.
    bool observedOnlyBy(const Observer<sf::Vector2f>* observer) const { return soleObserver == observer; }

    sf::Vector2f position;

protected:
    // Tells every position observer of the current position, in list order.
    // Out of line: callers that move every tick keep their common path short.
    [[gnu::noinline]] void notifyPositionObservers();

private:
    std::vector<Observer<sf::Vector2f>*> observers;
    // The one observer while there is exactly one, else null.
    const Observer<sf::Vector2f>* soleObserver = nullptr;
};
} // namespace orvik

#endif

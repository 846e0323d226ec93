#include "gui/GuiWidget.hpp"

namespace orvik
{
void GuiWidget::addPositionObserver(Observer<sf::Vector2f>& observer)
{
    observers.push_back(&observer);
}

void GuiWidget::setPosition(const sf::Vector2f& newPosition)
{
    position = newPosition;
    notifyPositionObservers();
}

sf::Vector2f GuiWidget::getPosition() const
{
    return position;
}

void GuiWidget::notifyPositionObservers()
{
    // The length is read anew before each call, so an observer added meanwhile is told too.
    for (std::size_t i = 0; i < observers.size(); ++i)
        observers[i]->notify(position);
}
} // namespace orvik

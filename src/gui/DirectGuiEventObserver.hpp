#ifndef ORVIK_DIRECT_GUI_EVENT_OBSERVER_HPP
#define ORVIK_DIRECT_GUI_EVENT_OBSERVER_HPP

#include <Poco/UUID.h>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Window/Event.hpp>

namespace orvik
{
// Hears a mouse event only when the pointer lies inside its bounds (world coordinates).
class DirectGuiEventObserver
{
public:
    virtual ~DirectGuiEventObserver() = default;
    virtual sf::FloatRect getBounds() const = 0;
    virtual void onDirectGuiEvent(const sf::Event& event) = 0;
    virtual Poco::UUID getId() const = 0;
};
} // namespace orvik

#endif

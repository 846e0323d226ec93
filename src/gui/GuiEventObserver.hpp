#ifndef ORVIK_GUI_EVENT_OBSERVER_HPP
#define ORVIK_GUI_EVENT_OBSERVER_HPP

#include <Poco/UUID.h>
#include <SFML/Window/Event.hpp>

namespace orvik
{
// Hears every event of the kinds it registered for, wherever it happened.
class GuiEventObserver
{
public:
    virtual ~GuiEventObserver() = default;
    virtual void onGuiEvent(const sf::Event& event) = 0;
    virtual Poco::UUID getId() const = 0;
};
} // namespace orvik

#endif

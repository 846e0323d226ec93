/*
 * Makes sf::Event values by hand, each with its type and the one union member that belongs to that
 * type filled in. The members share storage, so a reader must go by the type first.
 */
#ifndef ORVIK_TESTS_SYNTHETIC_EVENTS_HPP
#define ORVIK_TESTS_SYNTHETIC_EVENTS_HPP

#include <SFML/Window/Event.hpp>

// Window events as SFML would deliver them, for driving observers in tests.
namespace orvik::events
{
inline sf::Event release(int x, int y, sf::Mouse::Button button = sf::Mouse::Left)
{
    sf::Event event;
    event.type = sf::Event::MouseButtonReleased;
    event.mouseButton = {button, x, y};
    return event;
}

inline sf::Event move(int x, int y)
{
    sf::Event event;
    event.type = sf::Event::MouseMoved;
    event.mouseMove = {x, y};
    return event;
}

inline sf::Event keyPress(sf::Keyboard::Key code, bool shift = false)
{
    sf::Event event;
    event.type = sf::Event::KeyPressed;
    // The order is code, alt, control, shift, system, so shift is the only modifier a test can
    // set.
    event.key = {code, false, false, shift, false};
    return event;
}

inline sf::Event keyRelease(sf::Keyboard::Key code, bool shift = false)
{
    // Presses and releases both use `key`, so only the type has to change.
    sf::Event event = keyPress(code, shift);
    event.type = sf::Event::KeyReleased;
    return event;
}

inline sf::Event wheel(int delta, int x = 0, int y = 0)
{
    sf::Event event;
    event.type = sf::Event::MouseWheelMoved;
    event.mouseWheel = {delta, x, y};
    return event;
}
} // namespace orvik::events

#endif

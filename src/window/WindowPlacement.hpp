#ifndef ORVIK_WINDOW_PLACEMENT_HPP
#define ORVIK_WINDOW_PLACEMENT_HPP

#include <SFML/System/Vector2.hpp>

namespace orvik
{
// Where the window goes at start. Without a window manager nothing else
// places it, and the graphics library centres it with the screen's width in
// both directions: on a 1366 x 768 screen only 485 of its 800 rows showed.
// Centred instead, and never above the top edge, where its top rows (and a
// title bar, if any) could not be reached.
class WindowPlacement
{
public:
    // The top-left corner of a `window` sized window on a `screen` sized screen:
    // ((W - w) / 2, max(0, (H - h) / 2)).
    static sf::Vector2i centred(sf::Vector2u screen, sf::Vector2u window);
};
} // namespace orvik

#endif

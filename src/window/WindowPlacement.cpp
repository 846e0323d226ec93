#include "window/WindowPlacement.hpp"

#include <algorithm>
#include <cstdint>

namespace orvik
{
sf::Vector2i WindowPlacement::centred(sf::Vector2u screen, sf::Vector2u window)
{
    // Signed: a screen narrower than the window gives a negative left edge,
    // cutting both sides alike.
    const auto half = [](unsigned outer, unsigned inner) {
        return static_cast<int>((static_cast<std::int64_t>(outer) - static_cast<std::int64_t>(inner)) / 2);
    };
    return sf::Vector2i(half(screen.x, window.x), std::max(0, half(screen.y, window.y)));
}
} // namespace orvik

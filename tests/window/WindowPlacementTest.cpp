#include "window/WindowPlacement.hpp"

#include <gtest/gtest.h>

using namespace orvik;

TEST(WindowPlacement, CentredAndNeverAboveTheTopEdge)
{
    struct Case
    {
        sf::Vector2u screen;
        sf::Vector2u window;
        sf::Vector2i corner;
    };
    const Case cases[] = {
        // The laptop screen where the library's own placement hid 315 rows.
        {{1366, 768}, {800, 800}, {283, 0}},
        {{1920, 1080}, {800, 800}, {560, 140}},
        {{1024, 1024}, {800, 800}, {112, 112}},
        {{800, 800}, {800, 800}, {0, 0}},
        // Odd leftovers round towards the top left.
        {{1025, 1023}, {800, 800}, {112, 111}},
        // Taller than the screen: the top stays on it, the bottom is cut.
        {{1280, 600}, {800, 800}, {240, 0}},
        // Wider than the screen: both sides are cut alike.
        {{640, 480}, {800, 800}, {-80, 0}},
        {{3840, 2160}, {1600, 1200}, {1120, 480}},
    };
    for (const Case& c : cases)
    {
        const sf::Vector2i corner = WindowPlacement::centred(c.screen, c.window);
        EXPECT_EQ(corner, c.corner) << c.screen.x << " x " << c.screen.y << " screen, " << c.window.x << " x "
                                    << c.window.y << " window: (" << corner.x << ", " << corner.y << ")";
    }
}

#include "gui/ViewManager.hpp"

#include "support/FakeRenderTarget.hpp"

#include "support/SyntheticEvents.hpp"

#include <gtest/gtest.h>

#include <vector>

using namespace orvik;
using namespace orvik::events;
using orvik::fixtures::FakeRenderTarget;

namespace
{


// The view as the application prepares it: size 3160, centre 1550 on both axes.
struct Viewing : testing::Test
{
    Viewing() { viewManager.attach(target); }

    void send(const sf::Event& event) { events.handleEvent(event, target); }

    GuiEventManager events;
    FakeRenderTarget target;
    ViewManager viewManager{events};
};
} // namespace

TEST_F(Viewing, ListensToKeyPressesAndTheWheelOnly)
{
    EXPECT_EQ(events.keyPressObservers, (std::vector<GuiEventObserver*>{&viewManager}));
    EXPECT_EQ(events.mouseWheelObservers, (std::vector<GuiEventObserver*>{&viewManager}));
    EXPECT_TRUE(events.clickObservers.empty());
    EXPECT_TRUE(events.mouseMoveObservers.empty());
    EXPECT_TRUE(events.directClickObservers.empty());
    EXPECT_TRUE(events.directMouseMoveObservers.empty());

    GuiEventManager other;
    ViewManager fresh(other);
    EXPECT_EQ(fresh.view.getSize(), sf::Vector2f(800, 800));
    EXPECT_EQ(fresh.view.getCenter(), sf::Vector2f(400, 400));
    EXPECT_EQ(fresh.worldWidth, 3100u);
    EXPECT_EQ(fresh.worldHeight, 3100u);
    EXPECT_EQ(fresh.window, nullptr);
}

TEST_F(Viewing, ArrowKeysPanOnlyWhileTheViewStaysInsideTheWorld)
{
    ASSERT_EQ(viewManager.view.getSize(), sf::Vector2f(3160, 3160));
    ASSERT_EQ(viewManager.view.getCenter(), sf::Vector2f(1550, 1550));
    ASSERT_EQ(target.getView().getSize(), sf::Vector2f(3160, 3160)) << "the target shows it";

    struct Case
    {
        const char* what;
        int notchesIn;
        sf::Keyboard::Key key;
        std::vector<sf::Vector2f> centres; // after each press
    };
    const Case cases[] = {
        // 1550 is not above half of 3160, and 3100 - 1580 = 1520 is not above 1550.
        {"initial left", 0, sf::Keyboard::Left, {{1550, 1550}, {1550, 1550}}},
        {"initial right", 0, sf::Keyboard::Right, {{1550, 1550}, {1550, 1550}}},
        {"initial up", 0, sf::Keyboard::Up, {{1550, 1550}, {1550, 1550}}},
        {"initial down", 0, sf::Keyboard::Down, {{1550, 1550}, {1550, 1550}}},
        // One notch in gives size 3002: the view may go while its edge is inside the world.
        {"zoomed left", 1, sf::Keyboard::Left, {{1525, 1550}, {1500, 1550}, {1500, 1550}}},
        {"zoomed right", 1, sf::Keyboard::Right, {{1575, 1550}, {1600, 1550}, {1600, 1550}}},
        {"zoomed up", 1, sf::Keyboard::Up, {{1550, 1525}, {1550, 1500}, {1550, 1500}}},
        {"zoomed down", 1, sf::Keyboard::Down, {{1550, 1575}, {1550, 1600}, {1550, 1600}}},
        {"zoomed other key", 1, sf::Keyboard::A, {{1550, 1550}}},
        // Zoomed out further the view is larger than the world and never pans.
        {"outsized left", -5, sf::Keyboard::Left, {{1550, 1550}}},
        {"outsized right", -5, sf::Keyboard::Right, {{1550, 1550}}},
        {"outsized up", -5, sf::Keyboard::Up, {{1550, 1550}}},
        {"outsized down", -5, sf::Keyboard::Down, {{1550, 1550}}},
    };
    for (const Case& c : cases)
    {
        GuiEventManager manager;
        FakeRenderTarget window;
        ViewManager views(manager);
        views.window = &window;
        views.view = viewManager.view;
        window.setView(views.view);
        for (int i = 0; i < c.notchesIn; ++i)
            manager.handleEvent(wheel(1), window);
        for (int i = 0; i > c.notchesIn; --i)
            manager.handleEvent(wheel(-1), window);
        if (c.notchesIn == 1)
        {
            ASSERT_FLOAT_EQ(views.view.getSize().x, 3002) << c.what;
        }
        const sf::Vector2f size = views.view.getSize();

        for (std::size_t press = 0; press < c.centres.size(); ++press)
        {
            manager.handleEvent(keyPress(c.key), window);
            EXPECT_EQ(views.view.getCenter(), c.centres[press]) << c.what << ", press " << press + 1;
            EXPECT_EQ(views.view.getSize(), size) << c.what << ", press " << press + 1;
            EXPECT_EQ(window.getView().getCenter(), views.view.getCenter()) << c.what << ", press " << press + 1;
        }
    }
}

TEST_F(Viewing, KeyReleasesDoNotPan)
{
    send(wheel(1));
    sf::Event released = keyPress(sf::Keyboard::Left);
    released.type = sf::Event::KeyReleased;
    viewManager.onGuiEvent(released);
    EXPECT_EQ(viewManager.view.getCenter(), sf::Vector2f(1550, 1550));
}

TEST_F(Viewing, OnlyTheSignOfTheWheelDeltaCounts)
{
    struct Case
    {
        int delta;
        float factor;
    };
    const Case cases[] = {{1, 0.95f}, {2, 0.95f}, {120, 0.95f}, {-1, 1.05f}, {-3, 1.05f}, {0, 1.0f}};
    for (const Case& c : cases)
    {
        GuiEventManager manager;
        FakeRenderTarget window;
        ViewManager views(manager);
        views.window = &window;
        views.view = viewManager.view;
        // The window still shows its default view: only a re-applied view reaches it.
        ASSERT_NE(window.getView().getSize(), views.view.getSize());

        sf::View expected = views.view;
        expected.zoom(c.factor);
        manager.handleEvent(wheel(c.delta), window);
        EXPECT_EQ(views.view.getSize(), expected.getSize()) << "delta " << c.delta;
        EXPECT_EQ(views.view.getCenter(), sf::Vector2f(1550, 1550)) << "delta " << c.delta;
        EXPECT_EQ(window.getView().getSize(), views.view.getSize()) << "delta " << c.delta;
        EXPECT_EQ(window.getView().getCenter(), views.view.getCenter()) << "delta " << c.delta;
    }
}

TEST_F(Viewing, ZoomHasNoLimitEitherWay)
{
    float previous = viewManager.view.getSize().x;
    for (int notch = 0; notch < 60; ++notch)
    {
        send(wheel(-1));
        ASSERT_GT(viewManager.view.getSize().x, previous) << "notch " << notch;
        previous = viewManager.view.getSize().x;
    }
    EXPECT_GT(previous, 3160 * 18.0f);

    for (int notch = 0; notch < 160; ++notch)
    {
        send(wheel(1));
        ASSERT_LT(viewManager.view.getSize().x, previous) << "notch " << notch;
        previous = viewManager.view.getSize().x;
    }
    EXPECT_LT(previous, 3160 * 0.05f);
    EXPECT_EQ(target.getView().getSize().x, previous);
}

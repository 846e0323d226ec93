#include "window/AiSimApp.hpp"

#include "common/ImageFolder.hpp"
#include "output/Console.hpp"
#include "support/ConsoleCapture.hpp"
#include "support/FakeClock.hpp"
#include "support/ScratchDirectory.hpp"
#include "support/SyntheticEvents.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace orvik;
using orvik::fixtures::ConsoleCapture;

namespace
{
// Window events drawn at random, the same for the same seed: key presses
// and releases (the commands' keys more often than the rest), mouse moves,
// clicks, wheel turns, resizes that really change the window, and the
// events the program has no use for. Never Escape nor a close: they end it.
class RandomInput
{
public:
    explicit RandomInput(std::uint32_t seed) : engine(seed) {}

    sf::Event next(sf::RenderWindow& window)
    {
        const int kind = pick(0, 99);
        if (kind < 25)
            return events::keyPress(key(), pick(0, 3) == 0);
        if (kind < 55)
            return events::keyRelease(key(), pick(0, 3) == 0);
        if (kind < 70)
            return events::move(coordinate(window.getSize().x), coordinate(window.getSize().y));
        if (kind < 75)
        {
            sf::Event event = events::release(coordinate(window.getSize().x), coordinate(window.getSize().y), button());
            event.type = sf::Event::MouseButtonPressed;
            return event;
        }
        if (kind < 85)
            return events::release(coordinate(window.getSize().x), coordinate(window.getSize().y), button());
        if (kind < 91)
            return events::wheel(pick(-3, 3), coordinate(window.getSize().x), coordinate(window.getSize().y));
        if (kind < 93)
        {
            sf::Event event;
            event.type = sf::Event::MouseWheelScrolled;
            event.mouseWheelScroll = {sf::Mouse::VerticalWheel, static_cast<float>(pick(-3, 3)), 0, 0};
            return event;
        }
        if (kind < 95)
            return resize(window);
        sf::Event other;
        const sf::Event::EventType unused[] = {sf::Event::LostFocus,    sf::Event::GainedFocus,
                                               sf::Event::MouseEntered, sf::Event::MouseLeft,
                                               sf::Event::TextEntered};
        other.type = unused[pick(0, 4)];
        other.text.unicode = static_cast<sf::Uint32>(pick(32, 126));
        return other;
    }

    // The window made another size, and the event that tells of it.
    sf::Event resize(sf::RenderWindow& window)
    {
        const sf::Vector2u size(static_cast<unsigned>(pick(120, 1000)), static_cast<unsigned>(pick(120, 1000)));
        window.setSize(size);
        sf::Event event;
        event.type = sf::Event::Resized;
        event.size = {size.x, size.y};
        return event;
    }

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine); }

private:
    sf::Keyboard::Key key()
    {
        // A picture or a recording is slow to make: rare, yet there.
        if (pick(0, 999) == 0)
            return pick(0, 1) == 0 ? sf::Keyboard::F12 : sf::Keyboard::R;
        static const sf::Keyboard::Key commands[] = {
            sf::Keyboard::Space, sf::Keyboard::Equal, sf::Keyboard::Add,    sf::Keyboard::Dash,
            sf::Keyboard::Subtract, sf::Keyboard::Num1, sf::Keyboard::Num2, sf::Keyboard::Num3,
            sf::Keyboard::Num4,  sf::Keyboard::Num5,  sf::Keyboard::H,      sf::Keyboard::Period,
            sf::Keyboard::Slash, sf::Keyboard::Left,  sf::Keyboard::Right,  sf::Keyboard::Up,
            sf::Keyboard::Down};
        if (pick(0, 1) == 0)
            return commands[pick(0, static_cast<int>(std::size(commands)) - 1)];
        for (;;)
        {
            const auto code = static_cast<sf::Keyboard::Key>(pick(sf::Keyboard::Unknown, sf::Keyboard::KeyCount - 1));
            if (code != sf::Keyboard::Escape && code != sf::Keyboard::F12 && code != sf::Keyboard::R)
                return code;
        }
    }

    sf::Mouse::Button button() { return pick(0, 3) == 0 ? sf::Mouse::Right : sf::Mouse::Left; }

    // Mostly inside the window, now and then past its edges.
    int coordinate(unsigned extent) { return pick(-20, static_cast<int>(extent) + 20); }

    std::mt19937 engine;
};

// The window application whose loop is handed its events by the test before
// each pass, in place of the window's own, so it runs as the program does.
class DrivenApp : public AiSimApp
{
public:
    using AiSimApp::AiSimApp;

    // False ends the loop, as the pass's events would.
    std::function<bool()> beforePass;

    bool update() override { return beforePass() && AiSimApp::update(); }
};

std::string commandList()
{
    ConsoleCapture out;
    printCommands(out);
    return out.take();
}

// Runs in a folder of its own, where the picture and recording keys write;
// the images still come from the checkout's.
class RandomWindowInput : public testing::Test
{
protected:
    RandomWindowInput()
        : dir(fixtures::freshScratchDirectory("tessary-random-input-")), before(std::filesystem::current_path())
    {
        ImageFolder::choose({(before / ImageFolder::workingDirectoryFolder).string()});
        std::filesystem::current_path(dir);
    }

    ~RandomWindowInput() override
    {
        std::filesystem::current_path(before);
        ImageFolder::choose({ImageFolder::workingDirectoryFolder});
        std::filesystem::remove_all(dir);
    }

    // One pass's worth of random events and time: up to half a dozen events,
    // then up to 30 ms, so that some passes tick, some draw and some do neither.
    bool randomPass(RandomInput& input, DrivenApp& app, int& sent, int total)
    {
        for (int burst = input.pick(1, 6); burst > 0 && sent < total; --burst, ++sent)
            if (!app.handleEvent(input.next(app.window)))
                return false;
        clock.advance(sf::milliseconds(input.pick(0, 30)));
        return true;
    }

    const std::filesystem::path dir;
    const std::filesystem::path before;
    std::istringstream seedInput{"42\n"};
    ConsoleCapture console;
    fixtures::FakeClock clock;
};
} // namespace

// Tens of thousands of random events leave the program answering its keys:
// a command prints its line, and Escape ends the loop as a success.
TEST_F(RandomWindowInput, StillAnswersItsKeysAndEscapeEndsIt)
{
    constexpr int total = 20000;
    RandomInput input(20260103u);
    DrivenApp app(seedInput, console, clock);
    int sent = 0;
    bool answered = false;
    app.beforePass = [&]() {
        if (sent < total)
        {
            const bool goOn = randomPass(input, app, sent, total);
            EXPECT_TRUE(goOn) << "after " << sent << " events";
            // Only the last words count.
            console.take();
            return goOn;
        }
        EXPECT_TRUE(app.window.isOpen());
        EXPECT_TRUE(app.handleEvent(events::keyRelease(sf::Keyboard::Slash)));
        EXPECT_EQ(console.take(), commandList());
        const bool wasRunning = app.simulator.isRunning();
        EXPECT_TRUE(app.handleEvent(events::keyRelease(sf::Keyboard::Space)));
        EXPECT_EQ(console.take(), wasRunning ? "Simulator: paused\n" : "Simulator: unpaused\n");
        answered = true;
        return app.handleEvent(events::keyRelease(sf::Keyboard::Escape));
    };

    EXPECT_TRUE(run(app)) << console.str();
    EXPECT_TRUE(answered);
    EXPECT_EQ(sent, total);
    EXPECT_FALSE(app.window.isOpen());
    EXPECT_GT(app.simulator.tickCount, 0u);
    // Nothing after Escape but what stopping a recording says.
    const std::string left = console.take();
    EXPECT_TRUE(left.empty() || left.rfind("Simulator: recorded ", 0) == 0) << left;
}

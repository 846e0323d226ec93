#include "window/AiSimApp.hpp"

#include "common/ImageFolder.hpp"
#include "output/Console.hpp"
#include "sim/ColonySnapshot.hpp"
#include "support/ConsoleCapture.hpp"
#include "support/FakeClock.hpp"
#include "support/ScratchDirectory.hpp"
#include "support/SyntheticEvents.hpp"

#include <gtest/gtest.h>

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

#include <filesystem>
#include <functional>
#include <iomanip>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <utility>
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

// Bytes the C library's allocator has handed out and not had back, in every
// arena and in mapped chunks: the graphics driver's buffers and textures
// (a software renderer under Xvfb) are among them. Zero where it cannot
// tell: another C library, or a sanitizer's allocator, which it never sees.
std::size_t heapInUse()
{
#ifdef __GLIBC__
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#else
    return 0;
#endif
}

// Whether heapInUse() sees a block of four megabytes being held.
bool heapMeasurable()
{
    static volatile char* held = nullptr;
    const std::size_t before = heapInUse();
    auto block = std::make_unique<char[]>(std::size_t{4} << 20);
    held = block.get();
    held[0] = 1;
    const std::size_t after = heapInUse();
    held = nullptr;
    return after >= before + (std::size_t{4} << 20);
}

// More than the allocator's ups and downs between two measurements of the
// same frames, less than one 120 x 120 picture kept per resize.
constexpr std::size_t memorySlack = std::size_t{1} << 20;
// After a mix of everything the window draws, the software driver may hold
// one block of its own of about 7 MB more than at another moment, and later
// give it back. Two kilobytes kept per event, or a picture per resize, pass
// it within the 6,000 to 9,000 events the tests compare.
constexpr std::size_t driverSlack = std::size_t{10} << 20;

std::string megabytes(std::size_t bytes)
{
    std::ostringstream text;
    text << std::fixed << std::setprecision(2) << static_cast<double>(bytes) / (1 << 20) << " MB";
    return text.str();
}

// The window as the program opens it (800 x 800, the default overlays, no
// recording), with every kept picture made once at that size: a frame with
// each overlay and the panel, then one without. What is measured after it
// is what the colony and those pictures take, whatever came before.
void settle(AiSimApp& app)
{
    app.recorder.stop();
    app.window.setSize(sf::Vector2u(800, 800));
    Simulator& sim = app.simulator;
    for (const bool shown : {true, false})
    {
        sim.showNavGraph = shown;
        sim.showPheromones = shown;
        sim.showAntPaths = shown;
        sim.showStatus = shown;
        sim.showDeadAnts = true;
        app.showBackground = true;
        app.drawFrame(sim.clock.now());
    }
}

// Random events that draw and move the view but make no tick: the colony
// stands still, so whatever memory they leave behind is theirs.
bool displayOnly(const sf::Event& event)
{
    return event.type != sf::Event::KeyReleased ||
           (event.key.code != sf::Keyboard::Space && event.key.code != sf::Keyboard::Period);
}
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

// Rounds of random events over a colony that stands still: after the first
// round has made every kept picture, later rounds keep no more memory.
TEST_F(RandomWindowInput, LaterRoundsOfInputKeepNoMoreMemory)
{
    if (!heapMeasurable())
        GTEST_SKIP() << "the allocator in use does not report what it holds";
    constexpr int rounds = 4;
    constexpr int perRound = 3000;
    RandomInput input(77u);
    DrivenApp app(seedInput, console, clock);
    std::vector<std::size_t> held;
    int sent = 0;
    app.beforePass = [&]() {
        if (sent == 0)
            app.handleEvent(events::keyRelease(sf::Keyboard::Space));
        for (int burst = input.pick(1, 6); burst > 0; --burst)
            if (const sf::Event event = input.next(app.window); displayOnly(event))
            {
                EXPECT_TRUE(app.handleEvent(event));
                ++sent;
            }
        clock.advance(sf::milliseconds(input.pick(0, 30)));
        console.take();
        if (sent < perRound * static_cast<int>(held.size() + 1))
            return true;
        settle(app);
        held.push_back(heapInUse());
        return held.size() < rounds;
    };
    EXPECT_TRUE(run(app));
    ASSERT_EQ(held.size(), std::size_t{rounds});
    EXPECT_EQ(app.simulator.tickCount, 0u);
    for (std::size_t round = 0; round < held.size(); ++round)
        testing::Test::RecordProperty("heldAfterRound" + std::to_string(round + 1), megabytes(held[round]));
    for (std::size_t round = 1; round < held.size(); ++round)
        EXPECT_LE(held[round], held[0] + driverSlack)
            << "round " << round + 1 << ": " << megabytes(held[round]) << " after the first's " << megabytes(held[0]);
}

// A resize makes the graph's kept picture again at the new size: hundreds of
// them, each drawn with every overlay and the panel, keep no more memory than
// the first few.
TEST_F(RandomWindowInput, ResizesKeepNoMoreMemory)
{
    if (!heapMeasurable())
        GTEST_SKIP() << "the allocator in use does not report what it holds";
    constexpr int first = 20;
    constexpr int resizes = 320;
    RandomInput input(5u);
    DrivenApp app(seedInput, console, clock);
    Simulator& sim = app.simulator;
    std::vector<std::size_t> held;
    int done = 0;
    app.beforePass = [&]() {
        if (done == first || done == resizes)
        {
            settle(app);
            held.push_back(heapInUse());
        }
        if (done == resizes)
            return false;
        if (done == 0)
            sim.pause();
        sim.showNavGraph = sim.showPheromones = sim.showAntPaths = sim.showStatus = true;
        EXPECT_TRUE(app.handleEvent(input.resize(app.window)));
        ++done;
        // Each pass draws a frame at the new size.
        clock.advance(sf::milliseconds(18));
        console.take();
        return true;
    };
    EXPECT_TRUE(run(app));
    ASSERT_EQ(held.size(), 2u);
    RecordProperty("heldAfter" + std::to_string(first) + "Resizes", megabytes(held[0]));
    RecordProperty("heldAfter" + std::to_string(resizes) + "Resizes", megabytes(held[1]));
    EXPECT_LE(held[1], held[0] + memorySlack)
        << resizes << " resizes: " << megabytes(held[1]) << ", " << first << ": " << megabytes(held[0]);
}

// Input changes what is shown, never the colony: at the same tick, after
// thousands of random events (pauses, single steps and speed changes among
// them), the colony is the one an untouched window has, and the memory held
// is the same as there once each overlay and the panel have been shown.
TEST_F(RandomWindowInput, SameTickSameColonyAndMemoryWithOrWithoutInput)
{
    if (!heapMeasurable())
        GTEST_SKIP() << "the allocator in use does not report what it holds";
    constexpr std::uint32_t tick = 900;
    constexpr int total = 6000;
    struct AtTick
    {
        std::string colony;
        std::size_t held = 0;
    };
    const auto runTo = [&](DrivenApp& app, const std::function<void()>& before) {
        AtTick at;
        app.beforePass = [&]() {
            before();
            if (app.simulator.tickCount < tick)
                return true;
            settle(app);
            at.held = heapInUse();
            at.colony = ColonySnapshot::take(*app.simulator.world, app.simulator.tickCount).csvRow();
            return false;
        };
        EXPECT_TRUE(run(app));
        EXPECT_EQ(app.simulator.tickCount, tick);
        return at;
    };

    AtTick untouched;
    {
        DrivenApp app(seedInput, console, clock);
        bool settled = false;
        untouched = runTo(app, [&]() {
            if (!std::exchange(settled, true))
                settle(app);
            clock.advance(sf::milliseconds(18));
            console.take();
        });
    }

    AtTick driven;
    {
        std::istringstream again("42\n");
        DrivenApp app(again, console, clock);
        RandomInput input(31u);
        int sent = 0;
        driven = runTo(app, [&]() {
            if (sent < total)
            {
                EXPECT_TRUE(randomPass(input, app, sent, total));
                ASSERT_LT(app.simulator.tickCount, tick) << "the input made too many ticks for the comparison";
                if (sent == total && !app.simulator.isRunning())
                    app.simulator.unpause();
            }
            else
                clock.advance(sf::milliseconds(18));
            console.take();
        });
    }

    RecordProperty("heldWithoutInput", megabytes(untouched.held));
    RecordProperty("heldWithInput", megabytes(driven.held));
    EXPECT_EQ(driven.colony, untouched.colony);
    EXPECT_LE(driven.held, untouched.held + driverSlack)
        << "with input " << megabytes(driven.held) << ", without " << megabytes(untouched.held);
}

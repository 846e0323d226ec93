#include "window/AiSimApp.hpp"

#include "common/ColonyParameters.hpp"
#include "common/ImageFolder.hpp"
#include "common/ParameterTable.hpp"
#include "common/SeedInput.hpp"
#include "common/Settings.hpp"
#include "graph/RandomSource.hpp"
#include "gui/ImageSizeLimit.hpp"
#include "output/Console.hpp"
#include "output/ProgressBar.hpp"
#include "sim/FastForward.hpp"
#include "world/RandomWorld.hpp"

#include "window/WindowPlacement.hpp"
#include "window/WorkingFolderName.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Err.hpp>

#include <sstream>
#include <string_view>

namespace orvik
{
namespace
{
bool opaque(const sf::Image& image)
{
    const sf::Vector2u size = image.getSize();
    const sf::Uint8* pixels = image.getPixelsPtr();
    for (std::size_t alpha = 3; alpha < std::size_t{4} * size.x * size.y; alpha += 4)
        if (pixels[alpha] != 255)
            return false;
    return true;
}

// The graphics library turns vertical sync off while it creates a window and
// says so on its error stream where the driver cannot (Xvfb's software GL).
// This program never asks for vertical sync, so that line only puzzles; what
// else the library says while creating the window still reaches the stream.
void createWithoutVerticalSyncNote(sf::RenderWindow& window, const sf::VideoMode& mode, const char* title)
{
    constexpr std::string_view note = "Setting vertical sync not supported";
    std::stringbuf said;
    std::streambuf* const previous = sf::err().rdbuf(&said);
    try
    {
        window.create(mode, title, sf::Style::Default);
    }
    catch (...)
    {
        sf::err().rdbuf(previous);
        throw;
    }
    sf::err().rdbuf(previous);
    std::istringstream lines(said.str());
    for (std::string line; std::getline(lines, line);)
        if (line != note)
            sf::err() << line << '\n';
    sf::err().flush();
}
} // namespace

AiSimApp::AiSimApp(std::istream& input, std::ostream& consoleSink, const Clock& clock)
    : simulator(guiEventManager, consoleSink, clock), viewManager(guiEventManager),
      background(sf::Vector2f(static_cast<float>(settings::fieldSize), static_cast<float>(settings::fieldSize))),
      frameClock(clock), recorder(consoleSink), seedInput(input), console(consoleSink)
{
    simulator.painter = &painter;
    const std::string backgroundPath = ImageFolder::pathOf(World::backgroundFile);
    sf::Image grass;
    if (ImageSizeLimit::allows(backgroundPath) && grass.loadFromFile(backgroundPath) &&
        backgroundTexture.loadFromImage(grass))
        backgroundOpaque = opaque(grass);
    backgroundTexture.setRepeated(true);
    const auto side = static_cast<int>(settings::fieldSize);
    background.setTextureRect(sf::IntRect(0, 0, side, side));
    background.setTexture(&backgroundTexture, false);
}

void AiSimApp::setup()
{
    auto newWorld = makeWorld();

    // Ends the prompt's line.
    if (!options.seed)
        console << std::endl;
    printCommands(console);

    // A later start tick opens the window only once it is reached, so it
    // never stands unanswered meanwhile.
    const bool startLater = options.startTick > 0;
    if (!startLater)
        openWindow();

    simulator.setWorld(std::move(newWorld));
    printWorldSummary(*world, console);

    if (startLater)
    {
        ProgressBar bar(progress ? *progress : console, progress != nullptr, options.startTick);
        fastForward(simulator, options.startTick, history, [&bar](std::uint32_t done) { bar.update(done); });
        bar.clear();
        openWindow();
    }
    simulator.showStatus = options.showStatus;
}

std::unique_ptr<World> AiSimApp::makeWorld()
{
    if (options.seed)
    {
        seed = *options.seed;
        // Nobody typed it: this line is the only way to have the world again.
        if (options.randomSeed)
            console << "Seed: " << seed << " (random; --seed " << seed << " gives this world again)" << std::endl;
    }
    else
    {
        console << "Seed: " << std::flush;
        seed = readSeed(seedInput);
    }
    seedRandom(seed);
    colonyParameters = options.parameters;

    auto newWorld = std::make_unique<RandomWorld>();
    // A program with a window: the images can be real textures.
    newWorld->withTextures = true;
    world = newWorld.get();
    return newWorld;
}

void AiSimApp::openWindow()
{
    createWithoutVerticalSyncNote(window, sf::VideoMode(800, 800, 32), "Tessary");
    const sf::VideoMode screen = sf::VideoMode::getDesktopMode();
    window.setPosition(WindowPlacement::centred(sf::Vector2u(screen.width, screen.height), window.getSize()));
    window.setFramerateLimit(130);

    viewManager.attach(window);
}

bool AiSimApp::update()
{
    bool result = true;
    sf::Event event;
    while (window.pollEvent(event))
    {
        // A closed window makes no further tick.
        if (event.type == sf::Event::Closed)
            return handleEvent(event);
        result = handleEvent(event);
    }

    simulator.update();
    const sf::Time now = simulator.clock.now();
    history.record(simulator);
    meter.record(simulator.tickCount, now);

    if (frameClock.getElapsedTime().asMilliseconds() <= 17)
        return result;
    drawFrame(now);
    frameClock.restart();
    return result;
}

bool AiSimApp::handleEvent(const sf::Event& event)
{
    if (event.type == sf::Event::Closed)
    {
        recorder.stop();
        window.close();
        return false;
    }
    const bool goOn = handleKeyRelease(event, window, simulator);
    guiEventManager.handleEvent(event, window);
    statusStale = true;
    return goOn;
}

void AiSimApp::drawFrame(sf::Time now)
{
    compose(window, now);
    recorder.capture(window);
    window.display();
}

void AiSimApp::compose(sf::RenderTarget& target, sf::Time now)
{
    target.clear(sf::Color(211, 211, 211, 255));
    target.setView(viewManager.view);
    painter.setGround(showBackground ? &background : nullptr, backgroundOpaque);
    painter.paint(simulator, target, sf::RenderStates::Default);
    if (simulator.showStatus)
        drawStatus(target, now);
}

void AiSimApp::drawStatus(sf::RenderTarget& target, sf::Time now)
{
    if (!panel)
    {
        panel = std::make_unique<StatusPanel>(console);
        panel->showSeed(seed);
        panel->showParameters(ParameterTable::changed(colonyParameters));
        panel->showReachedRate(showReachedRate);
        statusStale = true;
    }
    // Reading the status walks every ant: only when the panel would show a
    // change.
    if (statusStale || panel->refreshDue(now))
    {
        status.read(simulator);
        status.reachedTicksPerSecond = static_cast<std::uint32_t>(meter.ticksPerSecond() + 0.5);
        panel->update(status, history, now);
        statusStale = false;
    }
    target.draw(*panel);
}

void AiSimApp::shutdown()
{
    recorder.stop();
}

bool AiSimApp::handleKeyRelease(const sf::Event& event, sf::RenderWindow& targetWindow, Simulator& sim)
{
    if (event.type != sf::Event::KeyReleased)
        return true;
    switch (event.key.code)
    {
    case sf::Keyboard::Space:
        if (sim.isRunning())
            sim.pause();
        else
            sim.unpause();
        break;
    case sf::Keyboard::Equal:
    case sf::Keyboard::Add:
        sim.increaseSpeed();
        break;
    case sf::Keyboard::Dash:
    case sf::Keyboard::Subtract:
        sim.decreaseSpeed();
        break;
    case sf::Keyboard::Num1:
        sim.toggleNavGraph();
        break;
    case sf::Keyboard::Num2:
        sim.togglePheromones();
        break;
    case sf::Keyboard::Num3:
        sim.toggleAntPaths();
        break;
    case sf::Keyboard::Num4:
        sim.toggleDeadAnts();
        break;
    case sf::Keyboard::Num5:
        showBackground = !showBackground;
        break;
    case sf::Keyboard::H:
        sim.toggleStatus();
        break;
    case sf::Keyboard::Period:
        // The very tick the running simulation would make next.
        if (!sim.isRunning())
        {
            sim.tick();
            console << "Simulator: tick " << sim.tickCount << std::endl;
        }
        break;
    case sf::Keyboard::Slash:
        printCommands(console);
        break;
    case sf::Keyboard::F12:
        saveScreenshot(targetWindow);
        break;
    case sf::Keyboard::R:
        toggleRecording();
        break;
    case sf::Keyboard::Escape:
        recorder.stop();
        targetWindow.close();
        return false;
    default:
        break;
    }
    return true;
}

std::string AiSimApp::saveScreenshot(sf::RenderWindow& target)
{
    // What the window shows now, its panel included, drawn afresh.
    drawFrame(simulator.clock.now());
    sf::Texture shown;
    if (!shown.create(target.getSize().x, target.getSize().y))
    {
        console << "Simulator: cannot save the window's picture" << std::endl;
        return {};
    }
    shown.update(target);
    const std::string name = WorkingFolderName::unused(fileStem(), ".png");
    // The graphics library explains a failed save on its own stream; the console gets one line.
    std::stringbuf quiet;
    std::streambuf* const previous = sf::err().rdbuf(&quiet);
    const bool saved = shown.copyToImage().saveToFile(name);
    sf::err().rdbuf(previous);
    if (!saved)
    {
        console << "Simulator: cannot save the window's picture as " << name << std::endl;
        return {};
    }
    console << "Simulator: saved " << name << std::endl;
    return name;
}

std::string AiSimApp::fileStem() const
{
    return "tessary-" + std::to_string(seed) + "-" + std::to_string(simulator.tickCount);
}

void AiSimApp::toggleRecording()
{
    if (recorder.recording())
        recorder.stop();
    else
        recorder.start(window, fileStem());
}
} // namespace orvik

#ifndef ORVIK_AI_SIM_APP_HPP
#define ORVIK_AI_SIM_APP_HPP

#include "common/Clock.hpp"
#include "gui/GuiEventManager.hpp"
#include "gui/ViewManager.hpp"
#include "render/SimulatorPainter.hpp"
#include "render/StatusPanel.hpp"
#include "sim/ColonyHistory.hpp"
#include "sim/ColonyStatus.hpp"
#include "sim/TickRateMeter.hpp"
#include "sim/Simulator.hpp"
#include "window/App.hpp"
#include "window/WindowOptions.hpp"
#include "window/WindowRecorder.hpp"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <iostream>
#include <memory>
#include <string>

namespace orvik
{
// The interactive program: one window on the world, the seed prompt, event
// routing, ticks at the chosen speed and frames paced at about 55 per second.
//
// Member order matters: the event manager must outlive the simulator, whose
// ants unregister from it when the world goes; the window goes last.
class AiSimApp : public App
{
public:
    // `seedInput` is where the seed is read from (standard input in the
    // program); everything the program prints goes to `console`. `clock`
    // paces both the ticks and the frames, so a test moves time on instead
    // of waiting for it.
    explicit AiSimApp(std::istream& seedInput, std::ostream& console = std::cout,
                      const Clock& clock = Clock::real());

    void setup() override;
    bool update() override;
    void shutdown() override;

    // One window event as update() takes it from the window: closing, the
    // key commands, then the world's and the view's observers. False when
    // the program should end.
    bool handleEvent(const sf::Event& event);

    // One whole frame as the window shows it: background, world, overlays,
    // the panel when shown (its clock reads `now`), then the display.
    void drawFrame(sf::Time now);
    // The same frame drawn on `target` (the window, or a recording's
    // texture), without displaying it.
    void compose(sf::RenderTarget& target, sf::Time now);
    // The seed (from the options or the prompt), the random engine and the
    // parameters set for it, and its world, not yet given to the simulator.
    std::unique_ptr<World> makeWorld();

    bool handleKeyRelease(const sf::Event& event, sf::RenderWindow& targetWindow, Simulator& targetSimulator);
    // F12: what `target` shows, as tessary-SEED-TICK.png in the working
    // folder (-2, -3... added when taken); the name, or empty when it failed.
    std::string saveScreenshot(sf::RenderWindow& target);
    // R: starts recording what the window shows as tessary-SEED-TICK.mp4
    // in the working folder, or stops and finishes the file.
    void toggleRecording();

    sf::RenderWindow window;
    GuiEventManager guiEventManager;
    Simulator simulator;
    // Draws the simulator's frames; it goes before the simulator.
    SimulatorPainter painter;
    ViewManager viewManager;
    sf::Texture backgroundTexture;
    sf::RectangleShape background;
    // Loaded, and every pixel of it opaque.
    bool backgroundOpaque = false;
    bool showBackground = true;
    // Time since the last frame drawn, on the simulator's clock.
    Stopwatch frameClock;
    World* world = nullptr;
    // Set before setup: the command line's seed, start tick and panel.
    WindowOptions options;
    // The world's seed, from the command line or the prompt.
    std::uint32_t seed = 0;
    // Where the progress of a later start tick is shown (a terminal); none when null.
    std::ostream* progress = nullptr;
    // The colony's course for the status panel, recorded from the first tick
    // whether the panel is shown or not.
    ColonyHistory history;
    TickRateMeter meter;
    ColonyStatus status;
    // Made when first shown, so a run that never shows it loads no font
    // and prints nothing about one.
    std::unique_ptr<StatusPanel> panel;
    // The panel's speed line with the rate reached; a recording shows the setting alone.
    bool showReachedRate = true;
    // Key R's recording of the drawn frames.
    WindowRecorder recorder;

private:
    void openWindow();
    void drawStatus(sf::RenderTarget& target, sf::Time now);
    // tessary-SEED-TICK, the start of the names of what the window keeps.
    std::string fileStem() const;

    // An event may have paused, changed the speed or selected ants since the
    // panel last read the simulator.
    bool statusStale = true;

    std::istream& seedInput;
    std::ostream& console;
};
} // namespace orvik

#endif

#ifndef ORVIK_AI_SIM_APP_HPP
#define ORVIK_AI_SIM_APP_HPP

#include "app/App.hpp"
#include "app/ViewManager.hpp"
#include "app/WindowOptions.hpp"
#include "gui/GuiEventManager.hpp"
#include "render/SimulatorPainter.hpp"
#include "sim/ColonyHistory.hpp"
#include "sim/Simulator.hpp"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/Clock.hpp>

#include <iostream>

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
    // program); everything the program prints goes to `console`.
    explicit AiSimApp(std::istream& seedInput, std::ostream& console = std::cout);

    void setup() override;
    bool update() override;
    void shutdown() override;

    bool handleKeyRelease(const sf::Event& event, sf::RenderWindow& targetWindow, Simulator& targetSimulator);

    sf::RenderWindow window;
    GuiEventManager guiEventManager;
    Simulator simulator;
    // Draws the simulator's frames; it goes before the simulator.
    SimulatorPainter painter;
    ViewManager viewManager;
    sf::Texture backgroundTexture;
    sf::RectangleShape background;
    bool showBackground = true;
    sf::Clock frameClock;
    World* world = nullptr;
    // Set before setup: the command line's seed, start tick and panel.
    WindowOptions options;
    // Where the progress of a later start tick is shown (a terminal); none when null.
    std::ostream* progress = nullptr;
    // The colony's course for the status panel, recorded from the first tick.
    ColonyHistory history;

private:
    void openWindow();

    std::istream& seedInput;
    std::ostream& console;
};
} // namespace orvik

#endif

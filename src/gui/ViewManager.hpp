#ifndef ORVIK_VIEW_MANAGER_HPP
#define ORVIK_VIEW_MANAGER_HPP

#include "common/Settings.hpp"
#include "gui/GuiEventManager.hpp"
#include "gui/GuiEventObserver.hpp"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/View.hpp>

#include <cstdint>

namespace orvik
{
// The view through which the window shows the world: the wheel zooms it, the
// arrow keys pan it while it does not already reach past that world edge.
class ViewManager : public GuiEventObserver
{
public:
    explicit ViewManager(GuiEventManager& guiEventManager);

    // Shows the world through `target`: the whole map, as the program opens.
    void attach(sf::RenderTarget& target);
    void onGuiEvent(const sf::Event& event) override;
    Poco::UUID getId() const override;
    void handleKeyPress(const sf::Event& event);

    Poco::UUID id;
    std::uint32_t worldWidth = settings::fieldSize;
    std::uint32_t worldHeight = settings::fieldSize;
    sf::View view;
    sf::RenderTarget* window = nullptr;

private:
    void apply();
};
} // namespace orvik

#endif

#include "gui/Button.hpp"
#include "gui/ViewManager.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Texture.hpp>
#include "support/SyntheticEvents.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

using namespace orvik;
using namespace orvik::events;

namespace
{
sf::Texture filled(sf::Color color, unsigned size = 8)
{
    sf::Image pixels;
    pixels.create(size, size, color);
    sf::Texture texture;
    EXPECT_TRUE(texture.loadFromImage(pixels));
    return texture;
}




struct Rendering : testing::Test
{
    void SetUp() override { ASSERT_TRUE(canvas.create(64, 64)); }

    sf::Image render(const Button& button, sf::RenderStates states = sf::RenderStates::Default)
    {
        canvas.clear(sf::Color::Black);
        canvas.draw(button, states);
        canvas.display();
        return canvas.getTexture().copyToImage();
    }

    sf::RenderTexture canvas;
    sf::Texture red = filled(sf::Color::Red);
    sf::Texture green = filled(sf::Color::Green);
    GuiEventManager events;
};
} // namespace

TEST_F(Rendering, ButtonDrawsOnlyItsCurrentImageWithTheGivenStates)
{
    Button button(events);
    button.defaultImage = std::make_unique<sf::Sprite>(red);
    button.onClickImage = std::make_unique<sf::Sprite>(green);
    button.setPosition(sf::Vector2f(10, 10));

    sf::Image shot = render(button);
    EXPECT_EQ(shot.getPixel(12, 12), sf::Color::Black) << "no current image, nothing drawn";

    button.currentImage = button.defaultImage.get();
    shot = render(button);
    EXPECT_EQ(shot.getPixel(12, 12), sf::Color::Red);
    EXPECT_EQ(shot.getPixel(9, 9), sf::Color::Black);
    EXPECT_EQ(shot.getPixel(18, 18), sf::Color::Black);

    button.currentImage = button.onClickImage.get();
    EXPECT_EQ(render(button).getPixel(12, 12), sf::Color::Green);

    sf::RenderStates shifted;
    shifted.transform.translate(20, 30);
    shot = render(button, shifted);
    EXPECT_EQ(shot.getPixel(12, 12), sf::Color::Black);
    EXPECT_EQ(shot.getPixel(32, 42), sf::Color::Green);
}

TEST_F(Rendering, AClickLandsWhereTheButtonIsDrawnAfterZoomingAndPanning)
{
    // The canvas shows the world through the view manager's view, as the window does.
    ViewManager viewManager(events);
    viewManager.window = &canvas;
    viewManager.view = sf::View(sf::FloatRect(0, 0, 64, 64));
    canvas.setView(viewManager.view);
    for (const sf::Event& event : {wheel(1), wheel(1), keyPress(sf::Keyboard::Right), keyPress(sf::Keyboard::Down)})
        events.handleEvent(event, canvas);
    ASSERT_EQ(canvas.getView().getCenter(), sf::Vector2f(57, 57));

    std::ostringstream console;
    Button button(events, console);
    button.defaultImage = std::make_unique<sf::Sprite>(red, sf::IntRect(0, 0, 8, 8));
    button.onClickImage = std::make_unique<sf::Sprite>(green);
    button.currentImage = button.defaultImage.get();
    button.setPosition(sf::Vector2f(60, 60));
    const sf::Image shot = render(button);

    // Pixels and world units do not line up after zooming, so only pixels whose
    // whole neighbourhood is drawn (or empty) must be hits (or misses).
    const auto drawnAround = [&shot](int x, int y, bool drawn) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
            {
                const int nx = x + dx, ny = y + dy;
                const bool red = nx >= 0 && ny >= 0 && nx < 64 && ny < 64 &&
                                 shot.getPixel(static_cast<unsigned>(nx), static_cast<unsigned>(ny)) == sf::Color::Red;
                if (red != drawn)
                    return false;
            }
        return true;
    };
    int hits = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            button.currentImage = button.defaultImage.get();
            console.str({});
            events.handleEvent(release(x, y), canvas);
            const bool hit = !console.str().empty();
            hits += hit;
            if (drawnAround(x, y, true))
            {
                EXPECT_TRUE(hit) << "drawn pixel " << x << ',' << y;
            }
            if (drawnAround(x, y, false))
            {
                EXPECT_FALSE(hit) << "empty pixel " << x << ',' << y;
            }
        }
    EXPECT_GE(hits, 49); // an 8-unit image is drawn about 8.9 pixels wide
}

#include "gui/Button.hpp"
#include "gui/GuiEventManager.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

using namespace orvik;

namespace
{
bool sameBits(float a, float b)
{
    // -0 and +0 compare equal and behave alike in every rectangle test.
    return a == b || std::memcmp(&a, &b, sizeof a) == 0;
}
} // namespace

// Arrival decisions hang on the last bit of the bounds: the button's own
// computation must agree with SFML's exactly, also after turns and moves.
TEST(ButtonBounds, AgreeBitForBitWithTheSpritesGlobalBounds)
{
    GuiEventManager manager;
    Button button(manager);
    button.defaultImage = std::make_unique<sf::Sprite>();
    button.defaultImage->setTextureRect(sf::IntRect(0, 0, 24, 24));
    button.currentImage = button.defaultImage.get();
    button.centerImageOrigins();

    std::mt19937 engine(12345);
    std::uniform_real_distribution<float> coordinate(-100.0f, 3200.0f);
    std::uniform_real_distribution<float> angle(-720.0f, 720.0f);
    sf::Sprite other;
    other.setTextureRect(sf::IntRect(0, 0, 24, 24));
    for (int i = 0; i < 20000; ++i)
    {
        if (i % 7 == 0)
            button.currentImage->setRotation(angle(engine));
        if (i % 13 == 0)
            button.currentImage->setOrigin(coordinate(engine) / 100, coordinate(engine) / 100);
        if (i % 17 == 0)
            button.currentImage->setScale(coordinate(engine) / 1000, coordinate(engine) / 1000);
        if (i % 19 == 0)
            button.currentImage->setTextureRect(sf::IntRect(0, 0, 1 + i % 40, 1 + i % 23));
        // Switching images must not reuse the other image's terms.
        button.currentImage = (i % 29 == 0) ? &other : button.defaultImage.get();
        button.setPosition(sf::Vector2f(coordinate(engine), coordinate(engine)));
        other.setPosition(button.position);
        const sf::FloatRect expected = button.currentImage->getGlobalBounds();
        const sf::FloatRect actual = button.getBounds();
        ASSERT_TRUE(sameBits(actual.left, expected.left) && sameBits(actual.top, expected.top) &&
                    sameBits(actual.width, expected.width) && sameBits(actual.height, expected.height))
            << "step " << i;
    }
}

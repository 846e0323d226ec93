#include "agents/ArrivalShape.hpp"

#include <gtest/gtest.h>

#include <cmath>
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

// Arrival decisions hang on the last bit of the bounds, and the frame's
// pixels on the corners': the kept terms must give exactly SFML's bounds and
// corners after any turn and move, and switching to another image must not
// reuse the first one's terms.
TEST(ArrivalShape, AgreesBitForBitWithTheSpritesGlobalBounds)
{
    sf::Sprite shown;
    shown.setTextureRect(sf::IntRect(0, 0, 24, 24));
    shown.setOrigin(24 / 1.9f, 24 / 1.9f);
    sf::Sprite other;
    other.setTextureRect(sf::IntRect(0, 0, 24, 24));
    other.setOrigin(3, 20);
    ArrivalShape shape;

    std::mt19937 engine(12345);
    std::uniform_real_distribution<float> coordinate(-100.0f, 3200.0f);
    std::uniform_real_distribution<float> angle(-720.0f, 720.0f);
    for (int i = 0; i < 20000; ++i)
    {
        sf::Sprite& image = (i % 29 == 0) ? other : shown;
        if (i % 7 == 0)
            image.setRotation(angle(engine));
        image.setPosition(coordinate(engine), coordinate(engine));
        const sf::FloatRect expected = image.getGlobalBounds();
        const sf::FloatRect actual = shape.boundsOf(image, image.getPosition());
        ASSERT_TRUE(sameBits(actual.left, expected.left) && sameBits(actual.top, expected.top) &&
                    sameBits(actual.width, expected.width) && sameBits(actual.height, expected.height))
            << "step " << i;
        // The frame draws an ant from these corners instead of its image's transform.
        const sf::Transform transform = image.getTransform();
        const sf::FloatRect local = image.getLocalBounds();
        const sf::Vector2f sfml[4] = {transform.transformPoint(0, 0), transform.transformPoint(0, local.height),
                                      transform.transformPoint(local.width, 0),
                                      transform.transformPoint(local.width, local.height)};
        sf::Vector2f corners[4];
        shape.cornersOf(image, image.getPosition(), corners);
        for (int corner = 0; corner < 4; ++corner)
            ASSERT_TRUE(sameBits(corners[corner].x, sfml[corner].x) && sameBits(corners[corner].y, sfml[corner].y))
                << "step " << i << ", corner " << corner;
    }
}

// Walking ants are settled far from their target by the reach alone: no
// corner of an image's bounds may lie farther from its position, whatever
// its turn, origin, scale and size.
TEST(ArrivalShape, ReachCoversTheBoundsAtAnyTurn)
{
    std::mt19937 engine(4242);
    std::uniform_real_distribution<float> coordinate(-100.0f, 3200.0f);
    std::uniform_real_distribution<float> angle(-720.0f, 720.0f);
    std::uniform_real_distribution<float> scale(-3.0f, 3.0f);
    sf::Sprite image;
    for (int i = 0; i < 20000; ++i)
    {
        if (i % 50 == 0)
        {
            image.setTextureRect(sf::IntRect(i % 7, i % 5, 1 + i % 40, 1 + i % 23));
            image.setOrigin(coordinate(engine) / 100, coordinate(engine) / 100);
            image.setScale(scale(engine), scale(engine));
        }
        image.setRotation(angle(engine));
        image.setPosition(coordinate(engine), coordinate(engine));
        const float reach = ArrivalShape::reachOf(image);
        const sf::Vector2f position = image.getPosition();
        const sf::FloatRect bounds = image.getGlobalBounds();
        const float rounding = (std::fabs(position.x) + std::fabs(position.y) + reach) * 1e-6f;
        ASSERT_GE(bounds.left, position.x - reach - rounding) << "step " << i;
        ASSERT_GE(bounds.top, position.y - reach - rounding) << "step " << i;
        ASSERT_LE(bounds.left + bounds.width, position.x + reach + rounding) << "step " << i;
        ASSERT_LE(bounds.top + bounds.height, position.y + reach + rounding) << "step " << i;
    }
    sf::Sprite empty;
    EXPECT_EQ(ArrivalShape::reachOf(empty), 0.0f);
}

// While the frame batch remembers lines it leaves out a line it has drawn
// already; the picture must still be the one drawing every line gives.
#include "gui/TargetCanvas.hpp"
#include "render/FrameBatch.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace orvik;

namespace
{
struct Piece
{
    sf::Vector2f from, to;
    sf::Vector2f placement; // the canvas's translation while the line is drawn
};

const sf::Color routeColour(0, 255, 178, 255);

// Every picture is drawn on the one texture the test made: a graphics
// context made and dropped for each picture opens and closes the display
// connection each time, which a loaded virtual screen has refused now and then.
sf::Image render(sf::RenderTexture& texture, const std::vector<Piece>& pieces, bool batched)
{
    texture.clear(sf::Color(211, 211, 211, 255));
    FrameBatch batch;
    if (batched)
    {
        batch.start(texture);
        batch.rememberLines(true);
    }
    for (const Piece& piece : pieces)
    {
        sf::Transform placement;
        placement.translate(piece.placement);
        const sf::Vertex from(piece.from, routeColour);
        const sf::Vertex to(piece.to, routeColour);
        if (batched)
        {
            batch.setTransform(placement);
            batch.drawLine(from, to);
        }
        else
        {
            TargetCanvas canvas(texture, sf::RenderStates(placement));
            canvas.drawLine(from, to);
        }
    }
    if (batched)
    {
        batch.rememberLines(false);
        batch.finish();
    }
    texture.display();
    return texture.getTexture().copyToImage();
}

std::size_t routePixels(const sf::Image& image)
{
    std::size_t count = 0;
    for (unsigned y = 0; y < image.getSize().y; ++y)
        for (unsigned x = 0; x < image.getSize().x; ++x)
            count += image.getPixel(x, y) == routeColour;
    return count;
}
} // namespace

TEST(FrameBatchLines, RememberedLinesLeaveThePictureAsDrawingEveryLine)
{
    const sf::Vector2f a(5, 5), b(40, 20), c(20, 50);
    const sf::Vector2f here(0, 0), lower(0, 9);
    struct Case
    {
        std::string name;
        std::vector<Piece> pieces;
    };
    const Case cases[] = {
        {"a repeat", {{a, b, here}, {b, c, here}, {a, b, here}}},
        {"the reverse line", {{a, b, here}, {b, a, here}}},
        {"the same line placed anew", {{a, b, here}, {a, b, lower}}},
        {"the first placement again", {{a, b, here}, {b, c, lower}, {a, b, here}}},
    };
    sf::RenderTexture texture;
    ASSERT_TRUE(texture.create(64, 64));
    for (const Case& c : cases)
    {
        const sf::Image batched = render(texture, c.pieces, true);
        const sf::Image single = render(texture, c.pieces, false);
        ASSERT_GT(routePixels(single), 30u) << c.name;
        std::size_t differing = 0;
        for (unsigned y = 0; y < 64; ++y)
            for (unsigned x = 0; x < 64; ++x)
                differing += batched.getPixel(x, y) != single.getPixel(x, y);
        EXPECT_EQ(differing, 0u) << c.name;
    }
}

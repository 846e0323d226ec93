#ifndef ORVIK_TESTS_FAKE_RENDER_TARGET_HPP
#define ORVIK_TESTS_FAKE_RENDER_TARGET_HPP

#include <SFML/Graphics/RenderTarget.hpp>

namespace orvik::fixtures
{
// A render target without a window or GL context: enough for views and the
// pixel-to-world mapping. Never draw to it.
class FakeRenderTarget : public sf::RenderTarget
{
public:
    explicit FakeRenderTarget(sf::Vector2u targetSize = sf::Vector2u(800, 800)) : size(targetSize)
    {
        initialize();
    }

    sf::Vector2u getSize() const override { return size; }

    // The default view keeps the size the target was created with, as a real
    // window's does until it is told otherwise.
    void setSize(sf::Vector2u newSize) { size = newSize; }

private:
    sf::Vector2u size;
};
} // namespace orvik::fixtures

#endif

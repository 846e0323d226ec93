#ifndef ORVIK_NAV_GRAPH_LAYER_HPP
#define ORVIK_NAV_GRAPH_LAYER_HPP

#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Transform.hpp>
#include <SFML/Graphics/VertexBuffer.hpp>
#include <SFML/Graphics/View.hpp>

#include <cstddef>
#include <memory>

namespace orvik
{
class World;

// The navigation graph overlay kept on the graphics card. Nodes and edges do
// not change once a world is generated, so its hundred thousand vertices are
// built and uploaded once instead of every frame. All dots and lines share
// one opaque colour: the layer's pixels are those of every dot and every
// edge, however often an edge is listed and in whatever order they come.
//
// While the view and the target's size stay the same, the layer is also kept
// as a picture: rasterised once into a transparent texture of the target's
// size under the same view, then laid over the frame pixel for pixel. An
// opaque pixel replaces what is under it and a clear one leaves it, so the
// frame is the one drawing the vertices gives, at the cost of one textured
// rectangle instead of tens of thousands of tiny triangles.
//
// What lies under the graph (the ground, such as the window's grass) can be
// painted into the same picture first, when it is opaque: the frame then
// lays one picture instead of two over the whole window, and each of its
// pixels is the ground's or the graph's, as drawing them in turn gives.
class NavGraphLayer
{
public:
    // What is drawn under the graph, with the frame's own states. The
    // drawable must not change while it is set: setting another one, or
    // none, paints the picture anew.
    struct Ground
    {
        const sf::Drawable* drawable = nullptr;
        sf::RenderStates states;
        // Every pixel it covers is fully opaque.
        bool opaque = false;
    };

    // Draws the ground if there is one, then the dots, then the lines, with
    // `states` (identity transform: `transform` is applied to the vertices).
    // False, drawing nothing (not even the ground), where the graphics driver
    // keeps no vertex buffers.
    bool draw(sf::RenderTarget& target, const sf::RenderStates& states, const World& world,
              const sf::Transform& transform, const Ground& ground);
    // Builds anew at the next draw (a new world may sit at the old address).
    void forget();

private:
    bool builtFor(const World& world, const sf::Transform& transform, std::size_t edgeEntries) const;
    bool build(const World& world, const sf::Transform& transform, std::size_t edgeEntries);
    // Lays the kept picture over the frame, painting it first if the view or
    // the size changed. False, drawing nothing, where that is not possible.
    bool drawPicture(sf::RenderTarget& target, const sf::RenderStates& states, const Ground& ground);
    bool pictureFits(const sf::RenderTarget& target, const Ground& ground) const;

    // Made at the first draw: a vertex buffer needs a graphics context, and a
    // simulation without a display has none.
    std::unique_ptr<sf::VertexBuffer> dots;
    std::unique_ptr<sf::VertexBuffer> lines;
    const World* world = nullptr;
    std::size_t nodeCount = 0;
    std::size_t edgeCount = 0;
    sf::Transform transform;
    // Every vertex fully opaque: only then does laying the picture over the
    // frame give the same pixels.
    bool opaque = false;

    std::unique_ptr<sf::RenderTexture> picture;
    bool pictureValid = false;
    sf::Vector2u pictureSize;
    sf::View pictureView;
    // The ground painted under the graph in the picture, if any.
    const sf::Drawable* pictureGround = nullptr;
    sf::Transform pictureGroundTransform;
};
} // namespace orvik

#endif

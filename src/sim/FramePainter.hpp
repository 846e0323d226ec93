#ifndef ORVIK_FRAME_PAINTER_HPP
#define ORVIK_FRAME_PAINTER_HPP

#include <SFML/Graphics/RenderStates.hpp>

namespace sf
{
class RenderTarget;
}

namespace orvik
{
class Simulator;

// Paints a simulator's frame. The drawing layer provides one; the simulator
// only reads it, so a simulation without a display needs none.
class FramePainter
{
public:
    virtual ~FramePainter() = default;
    virtual void paint(const Simulator& simulator, sf::RenderTarget& target, sf::RenderStates states) = 0;
};
} // namespace orvik

#endif

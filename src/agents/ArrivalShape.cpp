/*
 * Works out a sprite's corners and bounding box at a given position without a full transform each
 * time. fit stores the scaled and rotated corners and the origin's shift, so boundsOf and
 * cornersOf need only additions afterwards; both call fitTo first, which refits for another sprite
 * or rotation. The sprite's own position is never read: the caller passes one.
 */
#include "agents/ArrivalShape.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace orvik
{
void ArrivalShape::fitTo(const sf::Sprite& shown)
{
    // Origin, scale and local bounds are not compared here, so they must stay fixed for a sprite
    // once fitted; only the assertion notices a change.
    if (image != &shown || rotation != shown.getRotation())
        fit(shown);
    assert(fitsShape(shown) && "an ant's image changed its shape after it was set up");
}

sf::FloatRect ArrivalShape::boundsOf(const sf::Sprite& shown, sf::Vector2f position)
{
    fitTo(shown);
    // Shift and position are summed before the corner is added, as the library does, because float
    // rounding depends on the order.
    const float tx = shiftX + position.x;
    const float ty = shiftY + position.y;
    // The same sums as cornersOf, kept apart so the arrival test builds no array.
    float left = cornerX[0] + tx;
    float top = cornerY[0] + ty;
    float right = left;
    float bottom = top;
    for (int i = 1; i < 4; ++i)
    {
        const float x = cornerX[i] + tx;
        const float y = cornerY[i] + ty;
        if (x < left)
            left = x;
        else if (x > right)
            right = x;
        if (y < top)
            top = y;
        else if (y > bottom)
            bottom = y;
    }
    return sf::FloatRect(left, top, right - left, bottom - top);
}

void ArrivalShape::cornersOf(const sf::Sprite& shown, sf::Vector2f position, sf::Vector2f (&corners)[4])
{
    fitTo(shown);
    const float tx = shiftX + position.x;
    const float ty = shiftY + position.y;
    for (int i = 0; i < 4; ++i)
        corners[i] = sf::Vector2f(cornerX[i] + tx, cornerY[i] + ty);
}

void ArrivalShape::fit(const sf::Sprite& shown)
{
    const sf::Vector2f origin = shown.getOrigin();
    const sf::Vector2f scale = shown.getScale();
    const sf::FloatRect local = shown.getLocalBounds();
    rotation = shown.getRotation();

    // The single-precision steps of sf::Transformable::getTransform and
    // sf::Transform::transformRect, split where the position comes in.
    const float angle = -rotation * 3.141592654f / 180.f;
    const auto cosine = static_cast<float>(std::cos(angle));
    const auto sine = static_cast<float>(std::sin(angle));
    const float sxc = scale.x * cosine;
    const float syc = scale.y * cosine;
    const float sxs = scale.x * sine;
    const float sys = scale.y * sine;
    const float a10 = -sxs;
    // The corners run left-top, left-bottom, right-top, right-bottom, and cornersOf hands them out
    // in this order, which zigzags rather than circling the outline.
    const float xs[4] = {local.left, local.left, local.left + local.width, local.left + local.width};
    const float ys[4] = {local.top, local.top + local.height, local.top, local.top + local.height};
    for (int i = 0; i < 4; ++i)
    {
        cornerX[i] = sxc * xs[i] + sys * ys[i];
        cornerY[i] = a10 * xs[i] + syc * ys[i];
    }
    // For a 16 by 8 image with local corner (0, 0), origin (8, 4), scale 1 and rotation 90, the
    // corners are about (0, 0), (-8, 0), (0, 16) and (-8, 16) and the shift is (4, -8): a box 8
    // wide and 16 high centred on the position.
    shiftX = -origin.x * sxc - origin.y * sys;
    shiftY = origin.x * sxs - origin.y * syc;
    image = &shown;
    originX = origin.x;
    originY = origin.y;
    scaleX = scale.x;
    scaleY = scale.y;
    width = local.width;
    height = local.height;
}

bool ArrivalShape::fitsShape(const sf::Sprite& shown) const
{
    const sf::Vector2f origin = shown.getOrigin();
    const sf::Vector2f scale = shown.getScale();
    const sf::FloatRect local = shown.getLocalBounds();
    return originX == origin.x && originY == origin.y && scaleX == scale.x && scaleY == scale.y &&
           width == local.width && height == local.height;
}

float ArrivalShape::reachOf(const sf::Sprite& shown)
{
    const sf::FloatRect local = shown.getLocalBounds();
    const sf::Vector2f origin = shown.getOrigin();
    const sf::Vector2f scale = shown.getScale();
    // The distance from the origin to the farthest scaled corner does not depend on rotation, so
    // one value holds for every heading; a 16 by 8 image with origin (8, 4) and scale 1 gives
    // hypot(8, 4), about 8.94.
    double reach = 0;
    for (const float x : {local.left, local.left + local.width})
        for (const float y : {local.top, local.top + local.height})
            reach = std::max(reach, std::hypot(static_cast<double>((x - origin.x) * scale.x),
                                               static_cast<double>((y - origin.y) * scale.y)));
    return static_cast<float>(reach);
}
} // namespace orvik

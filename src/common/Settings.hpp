#ifndef ORVIK_SETTINGS_HPP
#define ORVIK_SETTINGS_HPP

#include <cstdint>

// The numbers the colony is tuned by, in one place. Lengths are in world
// units (one unit is one pixel at zoom 1), pheromone in trail levels, times
// in the unit their name gives. Every one of them decides what a tick
// computes: changing one changes every seed's run.
namespace orvik::settings
{
// Side of the square field: the world spans 0 to fieldSize on both axes, the
// 30 by 30 nodes 100 apart with half a spacing of margin all round.
constexpr std::uint32_t fieldSize = 3100;

// Images turn about the point at width / 1.9 and height / 1.9 of their
// bounds: slightly right of and below the centre. Kept in double precision,
// as the origins are worked out in it.
constexpr double imageOriginDivisor = 1.9;

// Half the side of the square around a node's centre that stands for the
// node: an ant arrives when its image bounds overlap it, and a rock cuts the
// edges of every node whose square its image overlaps.
constexpr float nodeSquareHalfSide = 3.0f;

// Pheromone levels: a food-carrying ant raises the edge it arrives over in
// steps of pheromoneMarkStep until it reaches at least pheromoneMark; the
// simulator lowers every edge by one level per decay interval.
constexpr std::uint32_t pheromoneMark = 10;
constexpr std::uint32_t pheromoneMarkStep = 2;

// The pheromone overlay's three strengths: the lowest level drawn in each.
constexpr std::uint32_t strongPheromoneLevel = 7;
constexpr std::uint32_t mediumPheromoneLevel = 4;
constexpr std::uint32_t weakPheromoneLevel = 1;

// Seconds of the clock between two statistics lines (strictly more than this).
constexpr float statisticsIntervalSeconds = 10.0f;

// Milliseconds after which a button's hover or click image gives way to its
// default image on the next mouse move (strictly more than this).
constexpr std::int32_t hoverImageMilliseconds = 200;
constexpr std::int32_t clickImageMilliseconds = 300;

// Milliseconds after selecting an ant during which releases do not deselect
// it: the release that selected it arrives at the deselection test too.
constexpr std::int32_t reselectGuardMilliseconds = 300;
} // namespace orvik::settings

#endif

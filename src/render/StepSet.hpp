#ifndef ORVIK_STEP_SET_HPP
#define ORVIK_STEP_SET_HPP

#include "common/StampedSet.hpp"

#include <cstdint>
#include <utility>

namespace orvik
{
class Node;

using Step = std::pair<const Node*, const Node*>;

struct StepHash
{
    std::uint64_t operator()(const Step& step) const
    {
        const auto from = reinterpret_cast<std::uintptr_t>(step.first) >> 4;
        const auto to = reinterpret_cast<std::uintptr_t>(step.second) >> 4;
        return ((from * 0x9E3779B97F4A7C15ull) ^ to) * 0xBF58476D1CE4E5B9ull;
    }
};

// The route steps (ordered pairs of nodes, by identity) one frame's route
// overlay has drawn.
class StepSet : public StampedSet<Step, StepHash>
{
public:
    StepSet() : StampedSet(4096) {}
};
} // namespace orvik

#endif

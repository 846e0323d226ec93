#ifndef ORVIK_PERCEPT_HPP
#define ORVIK_PERCEPT_HPP

namespace orvik
{
// What an agent perceives with a tick. Percepts carry no data here; they type
// the update interfaces. Agents reach the world through themselves.
class Percept
{
public:
    virtual ~Percept() = default;
};
} // namespace orvik

#endif

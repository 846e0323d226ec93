#ifndef ORVIK_GENERIC_PERCEPT_HPP
#define ORVIK_GENERIC_PERCEPT_HPP

#include "agents/Percept.hpp"

namespace orvik
{
// Handed by the simulator to every agent each tick.
class GenericPercept : public Percept
{
};
} // namespace orvik

#endif

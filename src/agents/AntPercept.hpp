#ifndef ORVIK_ANT_PERCEPT_HPP
#define ORVIK_ANT_PERCEPT_HPP

#include "agents/Percept.hpp"

namespace orvik
{
// The percept type ant goals take.
class AntPercept : public Percept
{
};
} // namespace orvik

#endif

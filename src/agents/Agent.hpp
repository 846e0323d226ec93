#ifndef ORVIK_AGENT_HPP
#define ORVIK_AGENT_HPP

#include "agents/GenericPercept.hpp"

#include <cstdint>

namespace orvik
{
// A simulated creature, advanced by the simulator once per tick.
class Agent
{
public:
    virtual ~Agent() = default;
    virtual void update(std::uint32_t tick, GenericPercept& percept) = 0;
};
} // namespace orvik

#endif

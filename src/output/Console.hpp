#ifndef ORVIK_CONSOLE_HPP
#define ORVIK_CONSOLE_HPP

#include <iostream>

namespace orvik
{
class World;

// The command list, printed at start-up and on request.
void printCommands(std::ostream& console = std::cout);

// Where the hill stands and how many piles and ants the world began with.
void printWorldSummary(const World& world, std::ostream& console = std::cout);
} // namespace orvik

#endif

#ifndef ORVIK_CONSOLE_HPP
#define ORVIK_CONSOLE_HPP

namespace orvik
{
class World;

// The command list, printed at start-up and on request.
void printCommands();

// Where the hill stands and how many piles and ants the world began with.
void printWorldSummary(const World& world);
} // namespace orvik

#endif

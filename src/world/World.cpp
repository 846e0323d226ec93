#include "world/World.hpp"

#include "path/PathFinder.hpp"

namespace orvik
{
World::~World()
{
    // Cached routes point into this world's nodes.
    PathFinder::pathCache().clear();
}
} // namespace orvik

#ifndef ORVIK_PATH_HPP
#define ORVIK_PATH_HPP

#include <deque>

namespace orvik
{
class Node;

// A route in walking order: from the first node after the start to the end.
// Empty when no route exists or start and end are the same node.
using Path = std::deque<Node*>;
} // namespace orvik

#endif

#ifndef ORVIK_PATH_NODE_HPP
#define ORVIK_PATH_NODE_HPP

#include <memory>
#include <vector>

namespace orvik
{
class Edge;
class Node;

// One search record. Children hold their parent, so a chain back to the start
// stays alive as long as any record on it does.
class PathNode
{
public:
    PathNode(Node* node, float cost, float estimate);
    PathNode(Node* node, std::shared_ptr<PathNode> parent, float cost, float estimate);

    float total() const { return estimate + cost; }
    std::vector<std::shared_ptr<Edge>> getEdges() const;

    Node* node;
    std::shared_ptr<PathNode> parent;
    float cost;
    float estimate;
};
} // namespace orvik

#endif

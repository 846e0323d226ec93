/*
 * Fills one search record with its node, cost and estimate, the shorter constructor passing no
 * parent, and hands out the node's edge list as a copy.
 */
#include "path/PathNode.hpp"

#include "world/Node.hpp"

namespace orvik
{
PathNode::PathNode(Node* recordNode, float recordCost, float recordEstimate)
    : node(recordNode), cost(recordCost), estimate(recordEstimate)
{
}

PathNode::PathNode(Node* recordNode, std::shared_ptr<PathNode> recordParent, float recordCost, float recordEstimate)
    : node(recordNode), parent(std::move(recordParent)), cost(recordCost), estimate(recordEstimate)
{
}

std::vector<std::shared_ptr<Edge>> PathNode::getEdges() const
{
    return node->edges;
}
} // namespace orvik

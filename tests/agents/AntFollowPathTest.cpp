/*
 * Walks ants along small grid graphs and checks when AntFollowPath aims, advances and completes.
 * Construction finds the route, keeps the nodes still to be reached in path, and gives the front
 * one to a single AntMoveToNode held in subgoal. An update either lets that move take its step or,
 * once the move is complete, drops the front node and aims the same move at the next. Each arrival
 * therefore costs one further update in which the ant stands still.
 */
#include "agents/AntFollowPath.hpp"
#include "support/GoalFixture.hpp"

#include <gtest/gtest.h>

#include <vector>

using namespace orvik;
using orvik::fixtures::GoalGraph;

TEST(AntFollowPath, WithoutARouteIsCompleteFromTheStart)
{
    // A 1x3 line where only the first two nodes are linked: (0,2) is cut off.
    struct Case
    {
        const char* what;
        std::uint32_t destinationColumn;
    };
    const Case cases[] = {{"destination is the current node", 0}, {"destination cut off", 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        GoalGraph graph(1, 3);
        graph.link(graph.node(0, 0), graph.node(0, 1));
        Ant& ant = graph.addAnt(graph.node(0, 0));
        const sf::Vector2f direction = ant.direction;

        // With nothing to walk, construction leaves subgoal null and the goal complete, so a
        // caller has to check isComplete before it touches subgoal.
        AntFollowPath follow(ant, &graph.node(0, c.destinationColumn), false);
        EXPECT_TRUE(follow.isComplete());
        EXPECT_EQ(follow.subgoal, nullptr);
        EXPECT_TRUE(follow.path.empty());
        EXPECT_EQ(follow.toString(), "AntFollowPath");
        EXPECT_EQ(ant.direction, direction) << "nothing was aimed";
        EXPECT_EQ(ant.position, sf::Vector2f(50.f, 50.f));
    }
}

TEST(AntFollowPath, OneNodeRouteCompletesOnTheUpdateAfterArrival)
{
    GoalGraph graph(1, 2);
    graph.linkGrid(false);
    Ant& ant = graph.addAnt(graph.node(0, 0));
    Node& destination = graph.node(0, 1);

    AntFollowPath follow(ant, &destination, false);
    ASSERT_FALSE(follow.isComplete());
    ASSERT_NE(follow.subgoal, nullptr);
    EXPECT_EQ(follow.path, Path{&destination});
    EXPECT_EQ(follow.subgoal->target, &destination);
    EXPECT_EQ(ant.direction, sf::Vector2f(1.f, 0.f)) << "construction turns the ant";
    EXPECT_EQ(follow.toString(), "AntFollowPath | Subgoal: AntMoveToNode");

    AntPercept percept;
    std::uint32_t tick = 0;
    while (!follow.subgoal->isComplete() && tick < 100)
    {
        follow.update(ant, tick++, percept);
        EXPECT_EQ(follow.toString(), "AntFollowPath | Subgoal: AntMoveToNode");
    }
    ASSERT_TRUE(follow.subgoal->isComplete());
    EXPECT_EQ(ant.currentNode, &destination);
    EXPECT_FALSE(follow.isComplete()) << "the arrival update belongs to the move";
    // The reached node stays at the front of path until the next update, which removes it and,
    // finding no other node, completes the goal.
    EXPECT_EQ(follow.path.size(), 1u);

    const sf::Vector2f stop = ant.position;
    follow.update(ant, tick++, percept);
    EXPECT_TRUE(follow.isComplete());
    EXPECT_TRUE(follow.path.empty());
    EXPECT_EQ(ant.position, stop);
    EXPECT_NE(follow.subgoal, nullptr) << "the finished move stays in place";
    EXPECT_EQ(follow.toString(), "AntFollowPath | Subgoal: AntMoveToNode");
}

TEST(AntFollowPath, WalksTheRouteNodeByNodeWithOneReaimedMove)
{
    GoalGraph graph(1, 4);
    graph.linkGrid(false);
    Ant& ant = graph.addAnt(graph.node(0, 0));
    AntFollowPath follow(ant, &graph.node(0, 3), false);
    ASSERT_EQ(follow.path.size(), 3u);
    const AntMoveToNode* move = follow.subgoal.get();

    std::vector<const Node*> reached;
    AntPercept percept;
    std::uint32_t tick = 0;
    while (!follow.isComplete() && tick < 500)
    {
        const Node* before = ant.currentNode;
        // Read before the update, because advancing to a further node clears the move's completion
        // and the two kinds of update could no longer be told apart.
        const bool advancing = follow.subgoal->isComplete();
        const sf::Vector2f position = ant.position;
        follow.update(ant, tick++, percept);
        ASSERT_EQ(follow.subgoal.get(), move) << "re-aimed, not replaced";
        if (advancing)
        {
            EXPECT_EQ(ant.position, position) << "advancing to the next node does not move the ant";
            if (!follow.isComplete())
            {
                EXPECT_FALSE(move->isComplete());
                EXPECT_EQ(move->target, follow.path.front());
            }
        }
        if (ant.currentNode != before)
            reached.push_back(ant.currentNode);
    }
    ASSERT_TRUE(follow.isComplete());
    // The start node is absent because the route holds only nodes still to be reached, here
    // columns 1 to 3.
    EXPECT_EQ(reached, (std::vector<const Node*>{&graph.node(0, 1), &graph.node(0, 2), &graph.node(0, 3)}));
    EXPECT_TRUE(follow.path.empty());
}

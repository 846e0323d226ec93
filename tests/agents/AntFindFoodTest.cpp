#include "agents/AntFindFood.hpp"
#include "support/GoalFixture.hpp"

#include <gtest/gtest.h>

using namespace orvik;
using orvik::fixtures::GoalGraph;

TEST(AntFindFood, StartingOnFoodFindsItWithoutMoving)
{
    GoalGraph graph(1, 2);
    graph.linkGrid(false);
    graph.addPile(graph.node(0, 0), 5);
    Ant& ant = graph.addAnt(graph.node(0, 0));
    AntFindFood find;
    AntPercept percept;

    find.update(ant, 0, percept);
    EXPECT_TRUE(find.foundFood);
    EXPECT_FALSE(find.isComplete());
    EXPECT_EQ(find.moveGoal, nullptr);

    find.update(ant, 1, percept);
    EXPECT_TRUE(find.isComplete());
    EXPECT_EQ(ant.position, sf::Vector2f(50.f, 50.f));
    EXPECT_EQ(find.toString(), "AntFindFood");
}

TEST(AntFindFood, HungryAntGivesUpAfterBeginningItsTwentyFirstStep)
{
    // No food anywhere: the ant wanders until hunger stops it.
    for (const std::uint32_t hunger : {60u, 95u})
    {
        SCOPED_TRACE(hunger);
        GoalGraph graph(3, 3, 0, 0, 7);
        graph.linkGrid(true);
        Ant& ant = graph.addAnt(graph.node(1, 1));
        ant.hunger.level = hunger;
        AntFindFood find;
        AntPercept percept;
        std::uint32_t tick = 0;
        while (find.hungrySteps < 21 && tick < 5000)
        {
            const std::uint32_t stepsBefore = find.hungrySteps;
            find.update(ant, tick++, percept);
            ASSERT_FALSE(find.isComplete()) << "after " << stepsBefore << " steps";
            ASSERT_LE(find.hungrySteps, stepsBefore + 1);
        }
        ASSERT_EQ(find.hungrySteps, 21u);
        ASSERT_FALSE(find.moveGoal->isComplete()) << "the 21st step is under way";
        const Node* left = ant.currentNode;
        const sf::Vector2f position = ant.position;

        find.update(ant, tick++, percept);
        EXPECT_TRUE(find.isComplete());
        EXPECT_EQ(find.hungrySteps, 21u);
        EXPECT_EQ(ant.currentNode, left) << "gave up mid-edge";
        EXPECT_NE(find.target, left);
        EXPECT_EQ(ant.position, position);
    }
}

TEST(AntFindFood, AntBelowTheHungerThresholdKeepsSearching)
{
    GoalGraph graph(3, 3, 0, 0, 7);
    graph.linkGrid(true);
    Ant& ant = graph.addAnt(graph.node(1, 1));
    ant.hunger.level = 59;
    AntFindFood find;
    std::uint32_t tick = 0;
    // Far more updates than 21 steps take.
    fixtures::updateUntilComplete(find, ant, tick, 3000);
    EXPECT_FALSE(find.isComplete());
    EXPECT_EQ(find.hungrySteps, 0u);
}

TEST(AntFindFood, FollowsTheFreshestTrailAwayFromTheNode)
{
    // Markings on the edges of the centre of a 3x3 grid, by index into its
    // edge list; `fromCentre` names the centre itself as the marking's origin,
    // otherwise it is the edge's other end.
    struct Mark
    {
        std::size_t edge;
        std::uint32_t pheromone;
        bool fromCentre;
        std::uint32_t tick;
    };
    struct Case
    {
        const char* what;
        std::vector<Mark> marks;
        int expectedEdge; // -1: no trail
    };
    const Case cases[] = {
        {"later tick wins", {{1, 5, false, 7}, {4, 5, false, 9}}, 4},
        {"later beats stronger", {{4, 10, false, 9}, {1, 1, false, 12}}, 1},
        {"equal ticks: first in edge order", {{5, 3, false, 9}, {2, 8, false, 9}}, 2},
        {"own node ignored even when latest", {{3, 10, true, 20}, {6, 2, false, 4}}, 6},
        {"only own node: no trail", {{3, 10, true, 20}}, -1},
        {"no scent ignored", {{0, 0, false, 30}, {7, 1, false, 2}}, 7},
        {"tick 0 never counts", {{0, 5, false, 0}}, -1},
        {"nothing marked", {}, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        GoalGraph graph(3, 3);
        graph.linkGrid(true);
        Node& centre = graph.node(1, 1);
        ASSERT_EQ(centre.edges.size(), 8u);
        for (const Mark& mark : c.marks)
        {
            Edge& edge = *centre.edges[mark.edge];
            edge.pheromone = mark.pheromone;
            edge.pheromoneFrom = mark.fromCentre ? &centre : edge.getOtherNode(centre);
            edge.pheromoneTick = mark.tick;
        }
        const Node* expected =
            c.expectedEdge < 0 ? nullptr : centre.edges[static_cast<std::size_t>(c.expectedEdge)]->getOtherNode(centre);
        EXPECT_EQ(AntFindFood::followPheromone(centre), expected);
    }
}

TEST(AntFindFood, TrailOverridesAndClearsThePlannedRoute)
{
    GoalGraph graph(1, 5);
    graph.linkGrid(false);
    Ant& ant = graph.addAnt(graph.node(0, 0));
    ant.foodMemory.pushFront(&graph.node(0, 4));
    AntFindFood find;
    AntPercept percept;
    std::uint32_t tick = 0;

    // First step: the remembered node is planned for, and forgotten at once.
    find.update(ant, tick++, percept);
    EXPECT_TRUE(ant.foodMemory.empty());
    EXPECT_EQ(find.target, &graph.node(0, 1));
    EXPECT_EQ(find.path, (Path{&graph.node(0, 2), &graph.node(0, 3), &graph.node(0, 4)}));
    EXPECT_EQ(find.toString(), "AntFindFood | Subgoal: AntMoveToNode");
    const AntMoveToNode* move = find.moveGoal.get();

    while (!find.moveGoal->isComplete() && tick < 100)
        find.update(ant, tick++, percept);
    ASSERT_EQ(ant.currentNode, &graph.node(0, 1));

    // A carrier came from (0,0) to (0,1): the food lies back there.
    Edge* back = graph.edgeBetween(graph.node(0, 1), graph.node(0, 0));
    back->pheromone = 6;
    back->pheromoneFrom = &graph.node(0, 0);
    back->pheromoneTick = 40;

    find.update(ant, tick++, percept);
    EXPECT_EQ(find.target, &graph.node(0, 0));
    EXPECT_TRUE(find.path.empty());
    EXPECT_EQ(find.moveGoal.get(), move) << "one move goal serves every step";
    EXPECT_FALSE(move->isComplete());
    EXPECT_EQ(move->target, &graph.node(0, 0));
    EXPECT_LT(ant.direction.x, 0.f);
}

TEST(AntFindFood, UnreachableMemoryIsForgottenAndTheStepEndsWithoutAMove)
{
    GoalGraph graph(1, 3);
    graph.link(graph.node(0, 0), graph.node(0, 1));
    Ant& ant = graph.addAnt(graph.node(0, 0));
    ant.foodMemory.pushFront(&graph.node(0, 2)); // no edges lead there
    AntFindFood find;
    AntPercept percept;

    find.update(ant, 0, percept);
    EXPECT_TRUE(ant.foodMemory.empty());
    EXPECT_EQ(find.moveGoal, nullptr);
    EXPECT_EQ(find.target, nullptr);
    EXPECT_TRUE(find.path.empty());
    EXPECT_EQ(ant.position, sf::Vector2f(50.f, 50.f));

    // The next step draws a random destination; only (0,1) qualifies.
    find.update(ant, 1, percept);
    ASSERT_NE(find.moveGoal, nullptr);
    EXPECT_EQ(find.target, &graph.node(0, 1));
}

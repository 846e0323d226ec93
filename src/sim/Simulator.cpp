#include "sim/Simulator.hpp"

#include "agents/Ant.hpp"
#include "sim/FramePainter.hpp"
#include "world/AntFoodPile.hpp"
#include "world/AntHome.hpp"
#include "world/Edge.hpp"

#include <algorithm>
#include <iostream>

namespace orvik
{
std::uint32_t Simulator::minSpeed = 0;

namespace
{
void prefetchLines(const void* object, int lines)
{
    const char* bytes = static_cast<const char*>(object);
    for (int line = 0; line < lines; ++line)
        __builtin_prefetch(bytes + 64 * line);
}

// Thousands of ants and their goals live all over the heap. Before ant i
// updates, the ones a few places on are asked for in two stages, the second
// reading only what the first brought in. A hint to the processor: it
// changes no result.
void prefetchAhead(const std::vector<std::unique_ptr<Ant>>& ants, std::size_t i)
{
    const std::size_t count = ants.size();
    if (i + 8 < count)
        prefetchLines(ants[i + 8].get(), 5);
    if (i + 4 < count)
    {
        const Ant* ant = ants[i + 4].get();
        // A goal holds its active subgoals in its own block.
        prefetchLines(ant->goal.get(), 9);
        prefetchLines(ant->currentImage, 5);
        __builtin_prefetch(ant->positionObservers.data());
    }
}
} // namespace

Simulator::Simulator(GuiEventManager& manager) : guiEventManager(manager)
{
}

void Simulator::setWorld(std::unique_ptr<World> newWorld)
{
    if (newWorld != world)
        world = std::move(newWorld);
    ++worldSerial;
    world->generate(guiEventManager);
    nextDecaySweep = 0;
    running = true;
    tickClock.restart();
    std::cout << "Simulator: started" << std::endl;
}

void Simulator::update()
{
    const std::int32_t interval = static_cast<std::int32_t>(1000 / ticksPerSecond);
    if (!running)
        return;
    if (tickClock.getElapsedTime().asMilliseconds() < interval)
        return;
    tick();
}

void Simulator::tick()
{
    decayPheromones();

    GenericPercept percept;
    // Indexed: the list does not grow here, but the hill appends right after.
    const std::vector<std::unique_ptr<Ant>>& ants = world->ants;
    for (std::size_t i = 0; i < ants.size(); ++i)
    {
        // Thousands of ants live all over the heap: ask for the next ones
        // early. A hint to the processor only; it changes no result.
        prefetchAhead(ants, i);
        ants[i]->update(tickCount, percept);
    }

    for (const std::unique_ptr<AntHome>& hill : world->antHills)
        if (hill->nextSpawnTick < tickCount)
            hill->spawnAnts();

    removeOneExhaustedPile();
    reportStatistics();
    tickClock.restart();
    ++tickCount;
}

void Simulator::decayPheromones()
{
    if (tickCount < nextDecaySweep)
        return;
    // Every edge is listed by both its nodes; the second visit finds the
    // decay tick already advanced, so an edge loses at most one level.
    std::uint32_t earliest = UINT32_MAX;
    for (Node& node : world->nodes)
    {
        for (const std::shared_ptr<Edge>& edge : node.edges)
        {
            if (tickCount >= edge->nextDecayTick)
            {
                if (edge->pheromone > 0)
                    --edge->pheromone;
                edge->nextDecayTick += decayInterval;
            }
            earliest = std::min(earliest, edge->nextDecayTick);
        }
    }
    nextDecaySweep = earliest;
}

void Simulator::removeOneExhaustedPile()
{
    auto& piles = world->foodPiles;
    const auto empty = std::find_if(piles.begin(), piles.end(),
                                    [](const std::unique_ptr<AntFoodPile>& pile) { return pile->amount == 0; });
    if (empty != piles.end())
        piles.erase(empty);
}

void Simulator::reportStatistics()
{
    if (!printStatistics || statsClock.getElapsedTime().asSeconds() <= 10.0f)
        return;
    const auto live = std::count_if(world->ants.begin(), world->ants.end(),
                                    [](const std::unique_ptr<Ant>& ant) { return !ant->dead; });
    std::cout << "Simulator: Ants: " << world->ants.size() << " | Live Ants: " << live
              << " | Food in Anthill: " << (world->antHills.empty() ? 0u : world->antHills.front()->food)
              << std::endl;
    statsClock.restart();
}

void Simulator::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    if (painter)
        painter->paint(*this, target, states);
}

bool Simulator::isRunning() const
{
    return running;
}

void Simulator::pause()
{
    running = false;
    std::cout << "Simulator: paused" << std::endl;
}

void Simulator::unpause()
{
    running = true;
    tickClock.restart();
    std::cout << "Simulator: unpaused" << std::endl;
}

void Simulator::increaseSpeed()
{
    const std::uint32_t speed = ticksPerSecond + speedStep;
    if (speed > maxSpeed)
    {
        std::cout << "Simulator: at max speed" << std::endl;
        return;
    }
    ticksPerSecond = speed;
    std::cout << "Simulator: speed increased (" << ticksPerSecond << ")" << std::endl;
}

void Simulator::decreaseSpeed()
{
    const std::uint32_t speed = ticksPerSecond - speedStep;
    if (!(speed > minSpeed))
    {
        std::cout << "Simulator: at min speed" << std::endl;
        return;
    }
    ticksPerSecond = speed;
    std::cout << "Simulator: speed decreased (" << ticksPerSecond << ")" << std::endl;
}

void Simulator::togglePheromones()
{
    std::cout << (showPheromones ? "Simulator: hide pheromones" : "Simulator: show pheromones") << std::endl;
    showPheromones = !showPheromones;
}

void Simulator::toggleNavGraph()
{
    std::cout << (showNavGraph ? "Simulator: hide nav graph" : "Simulator: show nav graph") << std::endl;
    showNavGraph = !showNavGraph;
}

void Simulator::toggleDeadAnts()
{
    std::cout << (showDeadAnts ? "Simulator: hide dead ants" : "Simulator: show dead ants") << std::endl;
    showDeadAnts = !showDeadAnts;
}

void Simulator::toggleAntPaths()
{
    std::cout << (showAntPaths ? "Simulator: hide ant paths" : "Simulator: show ants paths") << std::endl;
    showAntPaths = !showAntPaths;
}
} // namespace orvik

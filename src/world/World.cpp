#include "world/World.hpp"

#include "agents/Ant.hpp"
#include "gui/GuiEventManager.hpp"
#include "path/PathFinder.hpp"
#include "world/AntFoodPile.hpp"
#include "world/AntHome.hpp"

namespace orvik
{
World::World() = default;

World::~World()
{
    // Each ant takes itself off the event manager's lists when destroyed,
    // a search of every list per ant: take them all off in one pass first.
    if (guiEventManager && !ants.empty())
    {
        std::vector<Poco::UUID> ids;
        ids.reserve(ants.size());
        for (const std::unique_ptr<Ant>& ant : ants)
            ids.push_back(ant->id);
        guiEventManager->removeObservers(std::move(ids));
    }
    // Cached routes point into this world's nodes.
    PathFinder::pathCache().clear();
}
} // namespace orvik

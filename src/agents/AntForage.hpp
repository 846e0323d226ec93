#ifndef ORVIK_ANT_FORAGE_HPP
#define ORVIK_ANT_FORAGE_HPP

#include "agents/AntFindFood.hpp"
#include "agents/AntGoHome.hpp"
#include "agents/AntGoal.hpp"

namespace orvik
{
// One foraging trip: find food, take a unit, carry it home into the store.
class AntForage : public AntGoal
{
public:
    AntForage();
    AntForage(const AntForage&) = delete;
    AntForage& operator=(const AntForage&) = delete;

    void update(Ant& ant, std::uint32_t tick, AntPercept& percept) override;
    void drawRoute(Canvas& canvas, const Node* startNode) const override;
    AntGoal* activeSubgoal() const override;

    // First: every tick reads it, and the phases are long.
    AntGoal* currentSubgoal;
    AntFindFood findFood;
    AntGoHome goHome;
};
} // namespace orvik

#endif

#ifndef ORVIK_ANT_EAT_HPP
#define ORVIK_ANT_EAT_HPP

#include "agents/AntFindFood.hpp"
#include "agents/AntGoHome.hpp"
#include "agents/AntGoal.hpp"

namespace orvik
{
// A hungry ant goes home and eats from the store; when the store is empty it
// searches for food and eats one unit on the spot.
class AntEat : public AntGoal
{
public:
    AntEat();
    AntEat(const AntEat&) = delete;
    AntEat& operator=(const AntEat&) = delete;

    void update(Ant& ant, std::uint32_t tick, AntPercept& percept) override;
    void drawRoute(Canvas& canvas, const Node* startNode) const override;
    AntGoal* activeSubgoal() const override;

    // First: every tick reads it, and the phases are long.
    AntGoal* currentSubgoal;
    AntGoHome goHome;
    AntFindFood findFood;

private:
    void eat(Ant& ant);
};
} // namespace orvik

#endif

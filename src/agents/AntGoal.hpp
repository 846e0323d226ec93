#ifndef ORVIK_ANT_GOAL_HPP
#define ORVIK_ANT_GOAL_HPP

#include "agents/AntPercept.hpp"
#include "agents/Goal.hpp"

#include <string>

namespace orvik
{
class Ant;

// Base of every ant goal: a completion flag and a name.
//
// Composite goals share one idiom: a goal whose active subgoal is unfinished
// hands it the tick (`forwardToActive`) and does nothing else; otherwise it
// acts itself. Text and drawing compose the same way through the active subgoal.
class AntGoal : public Goal<Ant, AntPercept>
{
public:
    explicit AntGoal(std::string goalName);

    bool isComplete() const override;
    void draw(sf::RenderTarget& target, sf::RenderStates states, const Node* startNode) const override;
    std::string toString() const override;

    bool complete = false;
    std::string name;

protected:
    // True when the tick went to an unfinished subgoal, so the caller stops.
    static bool forwardToActive(AntGoal* subgoal, Ant& ant, std::uint32_t tick, AntPercept& percept);
    // The name, then " | Subgoal: " and the subgoal's text when there is one.
    std::string describeWith(const AntGoal* subgoal) const;
};
} // namespace orvik

#endif

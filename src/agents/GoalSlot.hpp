#ifndef ORVIK_GOAL_SLOT_HPP
#define ORVIK_GOAL_SLOT_HPP

#include <cstddef>
#include <new>
#include <utility>

namespace orvik
{
// An owning pointer to at most one subgoal whose storage lies inside the
// owner. Every tick walks an ant's goal chain; with the subgoal in the same
// block as its parent the walk reads neighbouring memory instead of a heap
// object elsewhere. Reads like std::unique_ptr: null until `emplace`.
template <typename GoalType>
class GoalSlot
{
public:
    GoalSlot() = default;
    GoalSlot(const GoalSlot&) = delete;
    GoalSlot& operator=(const GoalSlot&) = delete;
    ~GoalSlot() { reset(); }

    // Destroys the current goal, if any, and builds a new one in its place.
    template <typename... Args>
    GoalType& emplace(Args&&... args)
    {
        reset();
        goal = new (storage) GoalType(std::forward<Args>(args)...);
        return *goal;
    }

    void reset()
    {
        if (!goal)
            return;
        GoalType* old = goal;
        goal = nullptr;
        old->~GoalType();
    }

    GoalType* get() const { return goal; }
    GoalType* operator->() const { return goal; }
    GoalType& operator*() const { return *goal; }
    explicit operator bool() const { return goal != nullptr; }

    friend bool operator==(const GoalSlot& slot, std::nullptr_t) { return slot.goal == nullptr; }
    friend bool operator!=(const GoalSlot& slot, std::nullptr_t) { return slot.goal != nullptr; }

private:
    GoalType* goal = nullptr;
    alignas(GoalType) unsigned char storage[sizeof(GoalType)];
};
} // namespace orvik

#endif

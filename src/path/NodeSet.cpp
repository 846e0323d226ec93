#include "path/NodeSet.hpp"

namespace orvik
{
NodeSet::NodeSet() : slots(2048)
{
}

void NodeSet::clear()
{
    count = 0;
    if (++epoch == 0)
    {
        // The epoch wrapped: old stamps could look current again.
        for (Slot& slot : slots)
            slot = Slot();
        epoch = 1;
    }
}

std::size_t NodeSet::slotOf(const Node* node) const
{
    const auto bits = reinterpret_cast<std::uintptr_t>(node);
    const std::size_t mask = slots.size() - 1;
    std::size_t index = static_cast<std::size_t>((bits >> 4) * 0x9E3779B97F4A7C15ull >> 20) & mask;
    while (slots[index].epoch == epoch && slots[index].node != node)
        index = (index + 1) & mask;
    return index;
}

bool NodeSet::contains(const Node* node) const
{
    const Slot& slot = slots[slotOf(node)];
    return slot.epoch == epoch && slot.node == node;
}

bool NodeSet::insert(const Node* node)
{
    Slot& slot = slots[slotOf(node)];
    if (slot.epoch == epoch && slot.node == node)
        return false;
    slot.node = node;
    slot.epoch = epoch;
    if (++count * 2 > slots.size())
        grow();
    return true;
}

void NodeSet::grow()
{
    std::vector<Slot> old;
    old.swap(slots);
    slots.assign(old.size() * 2, Slot());
    const std::uint32_t current = epoch;
    for (const Slot& slot : old)
        if (slot.epoch == current)
            slots[slotOf(slot.node)] = slot;
}
} // namespace orvik

#ifndef ORVIK_STAMPED_SET_HPP
#define ORVIK_STAMPED_SET_HPP

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvik
{
// A set of small keys for one pass of some work (a route search, a frame's
// overlay): open addressing over a table that is kept from pass to pass and
// emptied by a new epoch instead of a wipe. Membership only; it is never
// iterated, so where `Hash` puts a key decides how fast it answers, never
// what. `Hash` maps a key to a well-mixed number; `Key` is compared with ==.
template <typename Key, typename Hash>
class StampedSet
{
public:
    // `capacity` is a power of two; the table doubles when half full.
    explicit StampedSet(std::size_t capacity) : slots(capacity) {}

    // Empties the set.
    void clear()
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

    bool contains(const Key& key) const
    {
        const Slot& slot = slots[slotOf(key)];
        return slot.epoch == epoch && slot.key == key;
    }

    // Adds the key; false when it was in the set already.
    bool insert(const Key& key)
    {
        Slot& slot = slots[slotOf(key)];
        if (slot.epoch == epoch && slot.key == key)
            return false;
        slot.key = key;
        slot.epoch = epoch;
        if (++count * 2 > slots.size())
            grow();
        return true;
    }

private:
    struct Slot
    {
        Key key{};
        std::uint32_t epoch = 0;
    };

    std::size_t slotOf(const Key& key) const
    {
        const std::size_t mask = slots.size() - 1;
        std::size_t index = static_cast<std::size_t>(Hash()(key) >> 20) & mask;
        while (slots[index].epoch == epoch && !(slots[index].key == key))
            index = (index + 1) & mask;
        return index;
    }

    void grow()
    {
        std::vector<Slot> old;
        old.swap(slots);
        slots.assign(old.size() * 2, Slot());
        for (const Slot& slot : old)
            if (slot.epoch == epoch)
                slots[slotOf(slot.key)] = slot;
    }

    std::vector<Slot> slots;
    std::size_t count = 0;
    std::uint32_t epoch = 1;
};
} // namespace orvik

#endif

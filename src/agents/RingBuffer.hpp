#ifndef ORVIK_RING_BUFFER_HPP
#define ORVIK_RING_BUFFER_HPP

#include <array>
#include <cstddef>

namespace orvik
{
// Fixed-capacity buffer, newest at the front; a push into a full buffer drops the back entry.
template <typename T, std::size_t Capacity>
class RingBuffer
{
public:
    void pushFront(const T& value)
    {
        head = (head + Capacity - 1) % Capacity;
        items[head] = value;
        if (count < Capacity)
            ++count;
    }

    const T& front() const { return items[head]; }
    const T& back() const { return items[(head + count - 1) % Capacity]; }

    void popFront()
    {
        head = (head + 1) % Capacity;
        --count;
    }

    // Entry i counted from the front.
    const T& operator[](std::size_t i) const { return items[(head + i) % Capacity]; }
    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }

private:
    std::array<T, Capacity> items{};
    std::size_t head = 0;
    std::size_t count = 0;
};
} // namespace orvik

#endif

#ifndef ORVIK_OBSERVER_HPP
#define ORVIK_OBSERVER_HPP

namespace orvik
{
// Told of a new value. Observers are never destroyed through this interface,
// hence the protected, non-virtual destructor.
template <typename T>
class Observer
{
public:
    virtual void notify(const T& value) = 0;

protected:
    ~Observer() = default;
};
} // namespace orvik

#endif

#ifndef ORVIK_TESTS_FAKE_CLOCK_HPP
#define ORVIK_TESTS_FAKE_CLOCK_HPP

#include "common/Clock.hpp"

namespace orvik::fixtures
{
// A clock that stands still until a test moves it on.
class FakeClock : public Clock
{
public:
    sf::Time now() const override { return current; }
    void advance(sf::Time by) { current += by; }

private:
    sf::Time current;
};
} // namespace orvik::fixtures

#endif

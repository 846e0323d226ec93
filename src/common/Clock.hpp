#ifndef ORVIK_CLOCK_HPP
#define ORVIK_CLOCK_HPP

#include <SFML/System/Time.hpp>

#include <chrono>

namespace orvik
{
// Where the model reads the time: the tick pacing and the statistics line of
// the simulator, a button's image expiry, an ant's re-click guard. Given to
// them, so that a test can move time on instead of waiting for it.
class Clock
{
public:
    virtual ~Clock() = default;

    // Time since some fixed start; only differences mean anything.
    virtual sf::Time now() const = 0;

    // The machine's monotonic clock, for everything not given another.
    static const Clock& real();
};

class RealClock : public Clock
{
public:
    sf::Time now() const override
    {
        const auto since = std::chrono::steady_clock::now().time_since_epoch();
        return sf::microseconds(std::chrono::duration_cast<std::chrono::microseconds>(since).count());
    }
};

inline const Clock& Clock::real()
{
    // Holds no state: every caller may share it.
    static const RealClock clock;
    return clock;
}

// The time since the last restart on a given clock, read as from sf::Clock.
class Stopwatch
{
public:
    explicit Stopwatch(const Clock& clock) : clock(&clock), started(clock.now()) {}

    sf::Time getElapsedTime() const { return clock->now() - started; }

    sf::Time restart()
    {
        const sf::Time now = clock->now();
        const sf::Time elapsed = now - started;
        started = now;
        return elapsed;
    }

private:
    const Clock* clock;
    sf::Time started;
};
} // namespace orvik

#endif

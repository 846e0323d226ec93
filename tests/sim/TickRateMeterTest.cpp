/*
 * Feeds a TickRateMeter made-up frame times and tick counts and checks the rate it reads over the
 * last second. One helper turns stretches of steady frames into readings; the tests vary frame
 * length, pauses, reset and the counter's wrap.
 */
#include "sim/TickRateMeter.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace orvik;

namespace
{
// A stretch of frames: each `frameMs` long, with ticks at `ticksPerSecond`.
struct Stretch
{
    double seconds;
    double frameMs;
    double ticksPerSecond;
};

// Feeds the stretches in order, ticks counted as a simulator would; returns
// the meter's reading at the end.
double run(TickRateMeter& meter, const std::vector<Stretch>& stretches, double startTicks = 0)
{
    double ms = 0;
    // Kept as a fraction so that slow ticking adds up: at 120 ticks per second a 1 ms frame brings
    // only 0.12 ticks.
    double ticks = startTicks;
    for (const Stretch& stretch : stretches)
    {
        const double end = ms + stretch.seconds * 1000;
        // The small allowance keeps rounding in the sums from dropping a stretch's last frame.
        while (ms + stretch.frameMs <= end + 1e-9)
        {
            ms += stretch.frameMs;
            ticks += stretch.ticksPerSecond * stretch.frameMs / 1000;
            // Going through 64 bits makes the count wrap modulo 2^32; converting too large a
            // double straight to 32 bits is undefined.
            meter.record(static_cast<std::uint32_t>(static_cast<std::uint64_t>(std::floor(ticks))),
                         sf::microseconds(static_cast<sf::Int64>(ms * 1000)));
        }
    }
    return meter.ticksPerSecond();
}
} // namespace

TEST(TickRateMeter, MeasuresTheLastSecond)
{
    struct Case
    {
        const char* what;
        std::vector<Stretch> stretches;
        double expected;
        double tolerance;
    };
    // Half a second at 60 followed by half a second of pause averages 30 over the last second.
    const Case cases[] = {
        {"steady at 60 frames a second", {{3, 16.667, 60}}, 60, 1.5},
        {"slow frames hold the speed down", {{3, 50, 20}}, 20, 1.5},
        {"a thousand frames a second", {{3, 1, 120}}, 120, 1.5},
        {"one frame every 300 ms", {{4, 300, 60}}, 60, 3},
        {"younger than a second: the run so far", {{0.5, 16.667, 60}}, 60, 3},
        {"only the last second counts", {{5, 16.667, 30}, {1.1, 16.667, 120}}, 120, 2},
        {"paused for more than a second", {{2, 16.667, 60}, {1.2, 16.667, 0}}, 0, 0},
        {"paused half a second ago", {{2, 16.667, 60}, {0.5, 16.667, 0}}, 30, 2},
    };
    for (const Case& c : cases)
    {
        TickRateMeter meter;
        EXPECT_NEAR(run(meter, c.stretches), c.expected, c.tolerance) << c.what;
    }
}

// A rate needs two readings at different times; with less there is no span to divide by.
TEST(TickRateMeter, NoReadingOrOneReadsAsZeroAndResetForgets)
{
    TickRateMeter meter;
    EXPECT_EQ(meter.ticksPerSecond(), 0.0);
    meter.record(500, sf::seconds(3));
    EXPECT_EQ(meter.ticksPerSecond(), 0.0);
    meter.record(500, sf::seconds(3)); // same instant: no span yet
    EXPECT_EQ(meter.ticksPerSecond(), 0.0);

    run(meter, {{2, 16.667, 100}});
    meter.reset();
    meter.record(10, sf::seconds(100));
    EXPECT_EQ(meter.ticksPerSecond(), 0.0) << "nothing left from before the reset";
}

TEST(TickRateMeter, CountsAcrossTheTickCounterWrap)
{
    // Starts 101 ticks short of 2^32, so the counter wraps about 1.7 s into the run.
    TickRateMeter meter;
    EXPECT_NEAR(run(meter, {{3, 16.667, 60}}, 4294967295.0 - 100), 60, 1.5);
}

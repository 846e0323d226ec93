/*
 * Drives the progress line with a clock the test moves by hand and a string stream in place of the
 * terminal, so each redraw can be compared character by character. In the first test the steps
 * build on each other: the time of the last redraw and the width of the last line carry over, so
 * reordering them changes what is expected.
 */
#include "experiment/SeedProgress.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using namespace orvik;

namespace
{
using namespace std::chrono_literals;

// A clock the test moves by hand.
struct FakeClock
{
    SeedProgress::Clock::time_point now{};
    SeedProgress::Now reader()
    {
        // Captures `this`, so the clock must outlive the progress that reads it and stay where it
        // is.
        return [this] { return now; };
    }
};
} // namespace

TEST(SeedProgress, ShowsSeedsAndTimeLeftAfterTheFirstSecond)
{
    FakeClock clock;
    std::ostringstream out;
    SeedProgress progress(out, true, 100, clock.reader());

    clock.now += 500ms;
    progress.update(1, 2, 0, 1.5);
    EXPECT_EQ(out.str(), "") << "hidden for the first second";

    clock.now += 1500ms; // 2 s in, a tenth done: 18 s to go
    progress.update(10, 2, 0, 10.0);
    EXPECT_EQ(out.str(), "\r[##..................] 10/100 seeds, 2 running, about 18 s left");

    // 50 ms after the last redraw, under the 100 ms that ten a second allow.
    clock.now += 50ms;
    progress.update(11, 2, 0, 11.0);
    EXPECT_EQ(out.str().find("11/100"), std::string::npos) << "at most ten redraws a second";

    out.str("");
    // An absolute time: half done after 120 s leaves another 120 s.
    clock.now = SeedProgress::Clock::time_point{} + 120s;
    progress.update(50, 1, 3, 50.0);
    EXPECT_EQ(out.str(), "\r[##########..........] 50/100 seeds, 1 running, 3 failed, about 2 min 00 s left");

    // A shorter line blanks the tail of the longer one before it.
    out.str("");
    clock.now += 1s;
    progress.update(100, 0, 0, 100.0);
    const std::string longer = "[##########..........] 50/100 seeds, 1 running, 3 failed, about 2 min 00 s left";
    const std::string shorter = "[####################] 100/100 seeds, 0 running";
    EXPECT_EQ(out.str(), "\r" + shorter + std::string(longer.size() - shorter.size(), ' '));

    out.str("");
    // The wipe covers the padded width, not just the shorter text.
    progress.clear();
    EXPECT_EQ(out.str(), "\r" + std::string(longer.size(), ' ') + "\r");
    out.str("");
    progress.clear();
    EXPECT_EQ(out.str(), "") << "nothing shown, nothing to wipe";
}

TEST(SeedProgress, OffTheTerminalItWritesNothing)
{
    FakeClock clock;
    std::ostringstream out;
    SeedProgress off(out, false, 100, clock.reader());
    SeedProgress nothingToDo(out, true, 0, clock.reader());
    clock.now += 10s;
    off.update(5, 1, 0, 5.0);
    nothingToDo.update(0, 0, 0, 0.0);
    off.clear();
    EXPECT_EQ(out.str(), "");
}

TEST(SeedProgress, DurationsReadAsAPersonWouldSayThem)
{
    struct Case
    {
        double seconds;
        const char* text;
    };
    // Rounding comes before splitting, so 59.6 becomes 60 and carries into the minutes. From an
    // hour on the seconds are dropped: 7625 s is 2 h, 7 min and 5 s.
    for (const Case& c : {Case{0, "0 s"}, Case{-3, "0 s"}, Case{59.4, "59 s"}, Case{59.6, "1 min 00 s"},
                          Case{185, "3 min 05 s"}, Case{3599, "59 min 59 s"}, Case{3600, "1 h 00 min"},
                          Case{7625, "2 h 07 min"}, Case{360000, "100 h 00 min"}})
        EXPECT_EQ(SeedProgress::duration(c.seconds), c.text) << c.seconds;
}

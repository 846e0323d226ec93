/*
 * Builds a one-line progress bar with counts and a time estimate, and hands it to a TerminalLine
 * for display. update() formats the text only when the line says a redraw is due. text() and
 * duration() only return strings, and the elapsed time is passed in, so their results do not
 * depend on a clock.
 */
#include "experiment/SeedProgress.hpp"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>

namespace orvik
{
// A total of zero also disables the line, since text() divides by the total.
SeedProgress::SeedProgress(std::ostream& output, bool isEnabled, std::uint64_t totalSeeds, Now clock)
    : line(output, isEnabled && totalSeeds > 0, std::move(clock)), total(totalSeeds)
{
}

std::string SeedProgress::duration(double seconds)
{
    // Rounding comes before the unit is chosen, so 59.7 seconds reads `1 min 00 s` and not `60 s`.
    const auto whole = static_cast<std::uint64_t>(std::llround(std::max(0.0, seconds)));
    std::ostringstream text;
    if (whole < 60)
        text << whole << " s";
    else if (whole < 3600)
        text << whole / 60 << " min " << std::setw(2) << std::setfill('0') << whole % 60 << " s";
    else
        text << whole / 3600 << " h " << std::setw(2) << std::setfill('0') << whole / 60 % 60 << " min";
    return text.str();
}

std::string SeedProgress::text(std::uint64_t done, std::uint64_t running, std::uint64_t failed, double seedsWorth,
                               Clock::duration elapsed) const
{
    const double fraction = std::clamp(seedsWorth / static_cast<double>(total), 0.0, 1.0);
    // Truncated, so the bar is full only when the work is: 0.99 * 20 fills 19 places.
    const int filled = static_cast<int>(fraction * barWidth);
    std::ostringstream line;
    line << '[' << std::string(static_cast<std::size_t>(filled), '#')
         << std::string(static_cast<std::size_t>(barWidth - filled), '.') << "] " << done << '/' << total
         << " seeds, " << running << " running";
    if (failed > 0)
        line << ", " << failed << " failed";
    const double seconds = std::chrono::duration<double>(elapsed).count();
    // Scales the elapsed time by work left over work done: 30 s at a quarter gives 30 * 0.75 /
    // 0.25 = 90 s, shown as `1 min 30 s`. A fraction of 0 has no pace to divide by.
    if (fraction > 0 && fraction < 1)
        line << ", about " << duration(seconds * (1 - fraction) / fraction) << " left";
    else if (fraction == 0)
        line << ", estimating the time left";
    return line.str();
}

void SeedProgress::update(std::uint64_t done, std::uint64_t running, std::uint64_t failed, double seedsWorth)
{
    if (line.due())
        line.draw(text(done, running, failed, seedsWorth, line.elapsed()));
}

void SeedProgress::clear()
{
    line.clear();
}
} // namespace orvik

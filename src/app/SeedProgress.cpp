#include "app/SeedProgress.hpp"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>

namespace orvik
{
namespace
{
constexpr std::chrono::milliseconds hiddenFor{1000};
constexpr std::chrono::milliseconds redrawEvery{100};
} // namespace

SeedProgress::SeedProgress(std::ostream& output, bool isEnabled, std::uint64_t totalSeeds, Now clock)
    : out(output), enabled(isEnabled && totalSeeds > 0), total(totalSeeds), now(std::move(clock)), start(now()),
      lastDraw(start)
{
}

std::string SeedProgress::duration(double seconds)
{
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
    const int filled = static_cast<int>(fraction * barWidth);
    std::ostringstream line;
    line << '[' << std::string(static_cast<std::size_t>(filled), '#')
         << std::string(static_cast<std::size_t>(barWidth - filled), '.') << "] " << done << '/' << total
         << " seeds, " << running << " running";
    if (failed > 0)
        line << ", " << failed << " failed";
    const double seconds = std::chrono::duration<double>(elapsed).count();
    if (fraction > 0 && fraction < 1)
        line << ", about " << duration(seconds * (1 - fraction) / fraction) << " left";
    else if (fraction == 0)
        line << ", estimating the time left";
    return line.str();
}

void SeedProgress::update(std::uint64_t done, std::uint64_t running, std::uint64_t failed, double seedsWorth)
{
    if (!enabled)
        return;
    const Clock::time_point time = now();
    if (time - start < hiddenFor || (shown && time - lastDraw < redrawEvery))
        return;
    lastDraw = time;
    const std::string line = text(done, running, failed, seedsWorth, time - start);
    // A shorter line than the last one must not leave the tail of the old one.
    const std::size_t pad = drawnWidth > line.size() ? drawnWidth - line.size() : 0;
    out << '\r' << line << std::string(pad, ' ') << std::flush;
    drawnWidth = line.size() + pad;
    shown = true;
}

void SeedProgress::clear()
{
    if (!shown)
        return;
    out << '\r' << std::string(drawnWidth, ' ') << '\r' << std::flush;
    shown = false;
}
} // namespace orvik

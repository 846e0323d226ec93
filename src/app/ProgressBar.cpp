/*
 * Redraws one terminal line in place, limited by a steady clock. An update returns early while the
 * bar is disabled, still hidden or recently drawn.
 */
#include "app/ProgressBar.hpp"

#include <iomanip>
#include <sstream>
#include <string>

namespace orvik
{
namespace
{
constexpr std::chrono::milliseconds hiddenFor{1000};
constexpr std::chrono::milliseconds redrawEvery{100};
} // namespace

// A total of zero disables the bar, which also keeps the division in draw from having a zero
// divisor.
ProgressBar::ProgressBar(std::ostream& output, bool isEnabled, std::uint64_t totalWork)
    : out(output), enabled(isEnabled && totalWork > 0), total(totalWork), start(Clock::now()), lastDraw(start)
{
}

void ProgressBar::update(std::uint64_t done)
{
    if (!enabled)
        return;
    const Clock::time_point now = Clock::now();
    // After clear the bar isn't shown, so the next update draws without waiting out the redraw
    // interval.
    if (now - start < hiddenFor || (shown && now - lastDraw < redrawEvery))
        return;
    lastDraw = now;
    draw(done);
}

void ProgressBar::draw(std::uint64_t done)
{
    const double fraction = static_cast<double>(done) / static_cast<double>(total);
    // Truncates: 9000 of 36000 gives 7 marks, 23 dots and 25%. A count above the total would make
    // the number of dots negative.
    const int filled = static_cast<int>(fraction * barWidth);
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();

    std::ostringstream line;
    line << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
         << std::string(static_cast<std::size_t>(barWidth - filled), '.') << "] " << std::setw(3)
         << static_cast<int>(fraction * 100) << "%  " << done << '/' << total << " ticks  " << std::fixed
         << std::setprecision(1) << elapsed << " s ";
    const std::string text = line.str();
    out << text << std::flush;
    drawnWidth = text.size() - 1; // less the carriage return
    shown = true;
}

void ProgressBar::clear()
{
    if (!shown)
        return;
    // Blank the whole line, then return to its start.
    out << '\r' << std::string(drawnWidth, ' ') << '\r' << std::flush;
    shown = false;
}
} // namespace orvik

#ifndef ORVIK_TERMINAL_LINE_HPP
#define ORVIK_TERMINAL_LINE_HPP

#include <chrono>
#include <cstddef>
#include <functional>
#include <ostream>
#include <string>

namespace orvik
{
// One line of a terminal redrawn in place, as the progress lines use it: it
// stays hidden for the first second, so short runs leave no trace, and is
// redrawn at most ten times a second. It only reads the clock, never
// influences what is being measured.
class TerminalLine
{
public:
    using Clock = std::chrono::steady_clock;
    using Now = std::function<Clock::time_point()>;

    TerminalLine(std::ostream& out, bool enabled, Now now = Clock::now);

    // Whether the line is to be drawn now; a yes counts as drawn.
    bool due();
    // The time since the line was made, at the last due().
    Clock::duration elapsed() const { return lastDraw - start; }
    // Replaces the line with `text` (no line breaks).
    void draw(const std::string& text);
    // Wipes the line so other output starts on a clean line; the next draw shows it again.
    void clear();

private:
    std::ostream& out;
    bool enabled;
    Now now;
    Clock::time_point start;
    Clock::time_point lastDraw;
    bool shown = false;
    std::size_t drawnWidth = 0;
};
} // namespace orvik

#endif

#include "output/TerminalLine.hpp"

namespace orvik
{
namespace
{
constexpr std::chrono::milliseconds hiddenFor{1000};
constexpr std::chrono::milliseconds redrawEvery{100};
} // namespace

TerminalLine::TerminalLine(std::ostream& output, bool isEnabled, Now clock)
    : out(output), enabled(isEnabled), now(std::move(clock)), start(now()), lastDraw(start)
{
}

bool TerminalLine::due()
{
    if (!enabled)
        return false;
    const Clock::time_point time = now();
    if (time - start < hiddenFor || (shown && time - lastDraw < redrawEvery))
        return false;
    lastDraw = time;
    return true;
}

void TerminalLine::draw(const std::string& text)
{
    // A shorter line than the last one must not leave the tail of the old one.
    const std::size_t pad = drawnWidth > text.size() ? drawnWidth - text.size() : 0;
    out << '\r' << text << std::string(pad, ' ') << std::flush;
    drawnWidth = text.size() + pad;
    shown = true;
}

void TerminalLine::clear()
{
    if (!shown)
        return;
    // Blank the whole line, then return to its start.
    out << '\r' << std::string(drawnWidth, ' ') << '\r' << std::flush;
    shown = false;
}
} // namespace orvik

#ifndef ORVIK_WINDOW_OPTIONS_HPP
#define ORVIK_WINDOW_OPTIONS_HPP

#include <cstdint>
#include <optional>
#include <ostream>

namespace orvik
{
// The window program's command line. Every option is optional: without any
// the program prompts for its seed and starts at tick 0, as it always has.
struct WindowOptions
{
    // Reads the command line. `--help` and `--version` are answered on `out`,
    // a bad command line gets one line on `err`; either way `exitStatus` is
    // set and the program ends with it without opening a window.
    static WindowOptions parse(int argc, const char* const argv[], std::ostream& out, std::ostream& err);

    // Replaces the prompt; converted as a typed seed is.
    std::optional<std::uint32_t> seed;
    // Ticks run before the window opens.
    std::uint32_t startTick = 0;
    // The status panel is shown from the start.
    bool showStatus = false;
    std::optional<int> exitStatus;
};
} // namespace orvik

#endif

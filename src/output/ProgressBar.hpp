#ifndef ORVIK_PROGRESS_BAR_HPP
#define ORVIK_PROGRESS_BAR_HPP

#include "output/TerminalLine.hpp"

#include <cstdint>
#include <ostream>

namespace orvik
{
// A one-line progress bar of a run's ticks for a terminal (see TerminalLine).
class ProgressBar
{
public:
    ProgressBar(std::ostream& out, bool enabled, std::uint64_t total);

    void update(std::uint64_t done);
    // Wipes the bar so other output starts on a clean line; the next update redraws it.
    void clear();

private:
    static constexpr int barWidth = 30; // the whole line fits 80 columns

    TerminalLine line;
    std::uint64_t total;
};
} // namespace orvik

#endif

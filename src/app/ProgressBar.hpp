#ifndef ORVIK_PROGRESS_BAR_HPP
#define ORVIK_PROGRESS_BAR_HPP

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <ostream>

namespace orvik
{
// A one-line progress bar for a terminal. It stays hidden for the first
// second, so short runs leave no trace; it only reads the clock, never
// influences what is being measured.
class ProgressBar
{
public:
    ProgressBar(std::ostream& out, bool enabled, std::uint64_t total);

    void update(std::uint64_t done);
    // Wipes the bar so other output starts on a clean line; the next update redraws it.
    void clear();

private:
    void draw(std::uint64_t done);

    using Clock = std::chrono::steady_clock;
    static constexpr int barWidth = 30; // the whole line fits 80 columns

    std::ostream& out;
    bool enabled;
    std::uint64_t total;
    Clock::time_point start;
    Clock::time_point lastDraw;
    bool shown = false;
    std::size_t drawnWidth = 0;
};
} // namespace orvik

#endif

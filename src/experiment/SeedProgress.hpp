#ifndef ORVIK_SEED_PROGRESS_HPP
#define ORVIK_SEED_PROGRESS_HPP

#include "output/TerminalLine.hpp"

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>

namespace orvik
{
// The progress line of an experiment on a terminal: a bar, the seeds done,
// running and failed, and an estimate of the time left (see TerminalLine). The estimate assumes the work left goes at the pace of the
// work done so far, counting a running seed by the share of its checkpoints
// already reported.
class SeedProgress
{
public:
    using Clock = TerminalLine::Clock;
    using Now = TerminalLine::Now;

    SeedProgress(std::ostream& out, bool enabled, std::uint64_t totalSeeds, Now now = Clock::now);

    // `seedsWorth` is the work done in seeds: those finished plus the
    // finished share of the running ones.
    void update(std::uint64_t done, std::uint64_t running, std::uint64_t failed, double seedsWorth);
    // Wipes the line so other output starts on a clean line; the next update redraws it.
    void clear();

    // The line without its carriage return, for the time since the start.
    std::string text(std::uint64_t done, std::uint64_t running, std::uint64_t failed, double seedsWorth,
                     Clock::duration elapsed) const;
    // "45 s", "3 min 05 s", "2 h 07 min".
    static std::string duration(double seconds);

private:
    static constexpr int barWidth = 20; // the whole line fits 80 columns

    TerminalLine line;
    std::uint64_t total;
};
} // namespace orvik

#endif

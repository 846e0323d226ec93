#ifndef ORVIK_HEADLESS_OPTIONS_HPP
#define ORVIK_HEADLESS_OPTIONS_HPP

#include <cstdint>
#include <string>
#include <vector>

namespace orvik
{
// The command line of the headless runner, checked in full before any work.
struct HeadlessOptions
{
    static constexpr std::uint32_t defaultTicks = 36000; // ten minutes at 60 ticks per second
    static constexpr std::uint32_t defaultEvery = 600;

    // Fills the options from the arguments (program name excluded). Returns
    // an empty string on success, else a one-line reason.
    std::string parse(const std::vector<std::string>& args);

    static bool asksForHelp(const std::vector<std::string>& args);
    static std::string usage();

    bool csvToStandardOutput() const { return csvPath == "-"; }

    std::string seedText;
    std::uint32_t seed = 0;
    std::uint32_t ticks = defaultTicks;
    std::uint32_t every = defaultEvery;
    std::string csvPath;  // empty: no CSV; "-": standard output
    std::string plotPath; // empty: no chart
    bool quiet = false;
};
} // namespace orvik

#endif

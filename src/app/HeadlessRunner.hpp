#ifndef ORVIK_HEADLESS_RUNNER_HPP
#define ORVIK_HEADLESS_RUNNER_HPP

#include "app/HeadlessOptions.hpp"

#include <ostream>
#include <string>
#include <vector>

namespace orvik
{
// Runs one seed for a number of ticks without a window, as fast as the
// machine allows, reporting checkpoints as text, CSV and an SVG chart.
class HeadlessRunner
{
public:
    // Exit statuses besides 0.
    static constexpr int runFailed = 1;
    static constexpr int badUsage = 2;

    // `out` gets the report or the CSV, `err` errors and, when it is a
    // terminal, the progress bar.
    HeadlessRunner(std::ostream& out, std::ostream& err, bool errIsTerminal);

    // The arguments exclude the program name; returns the exit status.
    int run(const std::vector<std::string>& args);

private:
    int usageError(const std::string& reason, bool pointToHelp);
    int simulate(const HeadlessOptions& options, std::ostream* csvFile, std::ostream* plotFile);

    std::ostream& out;
    std::ostream& err;
    bool errIsTerminal;
};

int runHeadless(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                bool errIsTerminal = false);
} // namespace orvik

#endif

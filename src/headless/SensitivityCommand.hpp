#ifndef ORVIK_SENSITIVITY_COMMAND_HPP
#define ORVIK_SENSITIVITY_COMMAND_HPP

#include "experiment/BootstrapDraws.hpp"
#include "experiment/Design.hpp"
#include "headless/CommandContext.hpp"
#include "report/ChartDescription.hpp"

#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace orvik
{
// `sensitivity RUNS.csv --design-file D.csv [--outcome NAME]... [--levels P]
// [--bootstrap B] [--out S.csv] [--plot S.svg]`: the indices of the design's
// method for each outcome of the runs, to S.csv or standard output, and
// their chart. The runs are any CSV with cell and status columns, an
// experiment's summary among them (PointOutcomes).
struct SensitivityCommand
{
    static constexpr unsigned defaultLevels = 4;

    std::string runsPath;
    std::string designPath;
    std::vector<std::string> outcomes;     // none: every outcome the runs have
    std::optional<unsigned> levels;        // a Morris design's P; none: defaultLevels
    std::size_t resamples = BootstrapDraws::defaultResamples;
    std::string outPath;                   // empty: standard output
    std::string plotPath;                  // empty: no chart
    bool tableToStandardOutput = true;     // without outPath; else no table
    // What the chart's metadata says of the runs beside the design: an
    // experiment's or a merge's, as their other charts say it; none of a
    // runs' file alone.
    ChartDescription runsDescription{};

    // Returns the exit status.
    int run(const CommandContext& context) const;
    // The analysis of `design` from runs read from `runs` (called `runsName`),
    // for a command that has both already: messages start with `command`.
    int analyse(const CommandContext& context, const std::string& command, const Design& design,
                std::istream& runs, const std::string& runsName) const;
};
} // namespace orvik

#endif

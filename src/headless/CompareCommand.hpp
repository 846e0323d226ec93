#ifndef ORVIK_COMPARE_COMMAND_HPP
#define ORVIK_COMPARE_COMMAND_HPP

#include "headless/CommandContext.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace orvik
{
// `compare SUMMARY [--baseline CELL] [--effects F.csv]`: each cell's outcomes
// in an experiment's summary and their differences from the baseline cell, to
// standard output, and the parameters' main effects to F.csv when asked.
struct CompareCommand
{
    std::string summaryPath;
    std::optional<std::uint64_t> baseline; // none: the cell of the defaults, else cell 0
    std::string effectsPath;               // empty: no main effects

    // Returns the exit status.
    int run(const CommandContext& context) const;
};
} // namespace orvik

#endif

#ifndef ORVIK_COMMAND_LINE_HPP
#define ORVIK_COMMAND_LINE_HPP

#include "common/Problem.hpp"
#include "headless/OptionFields.hpp"
#include "headless/OptionRefusal.hpp"
#include "output/ProgramNames.hpp"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvik
{
// The headless runner's options and subcommands as the option library reads
// them: each value checked alone, before the checks that need more than one
// option (HeadlessOptions).
class CommandLine
{
public:
    using Fields = OptionFields;

    // A cell number: digits only, from 0; the comparison says when the summary has no such cell.
    static constexpr std::uint64_t largestCellNumber = 999999999;

    // Digits only, 1 to 2^32 - 1: a tick count the simulator's counter can hold.
    static std::optional<std::uint32_t> count(const std::string& text);

    // The checks read() makes of each value of an experiment's options
    // alone, for values given otherwise (an experiment file): the first
    // refusal in the order the library makes them, worded as it words it.
    static OptionRefusal checkExperimentValues(const Fields& fields);

    CommandLine();
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    // Reads `args` (program name excluded) into fields(); returns the
    // library's one-line reason when it refuses them.
    Problem read(const std::vector<std::string>& args);
    std::string help() const { return app.help(); }

    const Fields& fields() const { return f; }
    bool runsFile() const { return runFile->parsed(); }
    bool compares() const { return compare->parsed(); }
    bool merges() const { return merge->parsed(); }
    bool designs() const { return designCommand->parsed(); }
    bool seedGiven() const { return seed->count() > 0; }
    bool seedsGiven() const { return seeds->count() > 0; }
    bool csvGiven() const { return csv->count() > 0; }

private:
    Fields f;
    CLI::App app{"Runs seeded worlds for N ticks as fast as the machine allows, without a window.",
                 programs::headless};
    CLI::App* merge = nullptr;
    CLI::App* runFile = nullptr;
    CLI::App* compare = nullptr;
    CLI::App* designCommand = nullptr;
    CLI::Option* seed = nullptr;
    CLI::Option* seeds = nullptr;
    CLI::Option* csv = nullptr;
    CLI::Option* plot = nullptr;
};
} // namespace orvik

#endif

#ifndef ORVIK_EXPERIMENT_FILE_COMMAND_HPP
#define ORVIK_EXPERIMENT_FILE_COMMAND_HPP

#include "common/Problem.hpp"
#include "headless/CommandContext.hpp"
#include "headless/ExperimentCommand.hpp"

#include <string>

namespace orvik
{
// `run FILE.toml`: the experiment a TOML file describes (ExperimentFile),
// run as the same experiment given as options would be.
struct ExperimentFileCommand
{
    std::string path;
    bool resume = false; // --resume: go on from what a stopped run kept

    // The experiment the file describes, or why there is none: "run: ..."
    Problem read(ExperimentCommand& experiment) const;
    // Returns the exit status.
    int run(const CommandContext& context) const;
};
} // namespace orvik

#endif

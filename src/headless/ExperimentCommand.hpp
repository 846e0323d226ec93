#ifndef ORVIK_EXPERIMENT_COMMAND_HPP
#define ORVIK_EXPERIMENT_COMMAND_HPP

#include "experiment/Design.hpp"
#include "experiment/ExperimentPlan.hpp"
#include "headless/CommandContext.hpp"

#include <optional>
#include <string>

namespace orvik
{
// `--seeds LIST` or `run FILE.toml`: an experiment over a seed list, and
// over the cells of a parameter study, each run in a worker process.
struct ExperimentCommand
{
    ExperimentPlan plan;
    bool allowMissingImages = false; // run with an image that cannot be loaded
    // The design the cells are the points of, when the summary is analysed:
    // --sensitivity, or --plot of a design, whose chart is the analysis's.
    std::optional<Design> design{};
    std::string sensitivityPath{}; // empty: no table of indices

    // Returns the exit status.
    int run(const CommandContext& context) const;
};
} // namespace orvik

#endif

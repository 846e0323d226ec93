#ifndef ORVIK_DESIGN_COMMAND_HPP
#define ORVIK_DESIGN_COMMAND_HPP

#include "experiment/Design.hpp"
#include "headless/CommandContext.hpp"

#include <string>

namespace orvik
{
// `design --design ... --range ... [--design-seed S] --out D.csv`: a
// design's points written to a file, whole or not at all, without running them.
struct DesignCommand
{
    Design design;
    std::string outPath;

    // Returns the exit status.
    int run(const CommandContext& context) const;
};
} // namespace orvik

#endif

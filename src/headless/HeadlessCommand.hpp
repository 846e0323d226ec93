#ifndef ORVIK_HEADLESS_COMMAND_HPP
#define ORVIK_HEADLESS_COMMAND_HPP

#include "headless/CompareCommand.hpp"
#include "headless/DesignCommand.hpp"
#include "headless/ExperimentCommand.hpp"
#include "headless/ExperimentFileCommand.hpp"
#include "headless/HelpCommand.hpp"
#include "headless/MergeCommand.hpp"
#include "headless/ParameterListCommand.hpp"
#include "headless/SingleRunCommand.hpp"
#include "headless/VersionCommand.hpp"

#include <variant>

namespace orvik
{
// What one invocation of the headless runner does, chosen once from its
// command line (HeadlessOptions::parse); each command runs itself.
using HeadlessCommand = std::variant<HelpCommand, ParameterListCommand, VersionCommand, SingleRunCommand,
                                     ExperimentCommand, ExperimentFileCommand, MergeCommand, CompareCommand,
                                     DesignCommand>;
} // namespace orvik

#endif

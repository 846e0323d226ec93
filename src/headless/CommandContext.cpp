#include "headless/CommandContext.hpp"

#include "output/ProgramNames.hpp"
#include "output/TerminalText.hpp"

#include <exception>
#include <new>
#include <utility>

namespace orvik
{
namespace
{
constexpr const char* programName = programs::headless;
constexpr const char* outOfMemory = "out of memory: the run needs more than this process may have";
} // namespace

CommandContext::CommandContext(std::ostream& output, std::ostream& errors, bool terminal, int descriptor,
                               std::string worker, const Clock& reportClock)
    : out(output), err(errors), errIsTerminal(terminal), outDescriptor(descriptor), workerProgram(std::move(worker)),
      clock(reportClock)
{
}

int CommandContext::usageError(const std::string& reason, bool pointToHelp) const
{
    err << programName << ": " << TerminalText::printable(reason) << (pointToHelp ? " (see --help)" : "") << std::endl;
    return badUsage;
}

int CommandContext::failed(const std::string& line) const
{
    err << programName << ": " << TerminalText::printable(line) << std::endl;
    return runFailed;
}

int CommandContext::failedByException() const
{
    // Unwound this far, the outputs' temporary files are gone.
    try
    {
        throw;
    }
    catch (const std::bad_alloc&)
    {
        return failed(outOfMemory);
    }
    catch (const std::exception& error)
    {
        return failed(error.what());
    }
    return runFailed;
}
} // namespace orvik

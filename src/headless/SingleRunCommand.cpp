#include "headless/SingleRunCommand.hpp"

#include "common/Problem.hpp"
#include "experiment/ExperimentRunner.hpp"
#include "gui/GuiEventManager.hpp"
#include "headless/RunOutputs.hpp"
#include "output/Console.hpp"
#include "output/HeapPolicy.hpp"
#include "output/ProgramNames.hpp"
#include "output/ProgressBar.hpp"
#include "output/StopSignals.hpp"
#include "output/TerminalText.hpp"
#include "report/SvgPlot.hpp"
#include "sim/ColonySnapshot.hpp"
#include "sim/HeadlessWorld.hpp"
#include "sim/Simulator.hpp"

#include <poll.h>

#include <cerrno>
#include <cstring>
#include <iomanip>
#include <optional>

namespace orvik
{
namespace
{
constexpr const char* programName = programs::headless;
constexpr double realTicksPerSecond = 60.0;

// A pipe whose reader has gone reports an error when polled; a write would
// tell only at the next row, which may be millions of ticks away.
bool readerGone(int descriptor)
{
    if (descriptor < 0)
        return false;
    pollfd watched{descriptor, 0, 0};
    return ::poll(&watched, 1, 0) == 1 && (watched.revents & (POLLERR | POLLHUP)) != 0;
}
} // namespace

int SingleRunCommand::run(const CommandContext& context) const
{
    RunOutputs outputs;
    if (const std::optional<int> status = outputs.prepare(context, plan, csvPath, allowMissingImages))
        return *status;
    const StopSignals signals;
    try
    {
        return simulate(context, outputs.csv(), outputs.plot());
    }
    catch (...)
    {
        return context.failedByException();
    }
}

int SingleRunCommand::simulate(const CommandContext& context, OutputFile* csvFile, OutputFile* plotFile) const
{
    // A stream of its own on `out`'s buffer: its number format stays here.
    std::ostream report(context.out.rdbuf());
    const bool reporting = !plan.quiet && !csvToStandardOutput();
    std::ostream* csv = csvToStandardOutput() ? &report : csvFile ? &csvFile->stream() : nullptr;
    const bool usesStandardOutput = reporting || csvToStandardOutput();

    // The world's ants and goals get the large pages; an experiment's
    // parent, which ticks nothing, keeps a small heap.
    HeapPolicy::useLargePages();
    colonyParameters = parameters;
    HeadlessWorld headless(seed, context.err, std::string(programName) + ": ");
    if (!headless.generated())
        return CommandContext::runFailed;
    World& world = headless.world();

    // From here a failed write leaves its error for the first check to name.
    errno = 0;
    if (reporting)
        printWorldSummary(world, report);
    if (csv)
        *csv << ColonySnapshot::csvHeader() << '\n';

    ProgressBar progress(context.err, context.errIsTerminal, plan.ticks);
    std::optional<SvgPlot> plot;
    if (plotFile)
    {
        plot.emplace(seed);
        ChartDescription description = ExperimentRunner::describe(plan, std::nullopt);
        description.seed = seed;
        plot->describe(description);
    }
    std::uint32_t lastRow = 0;
    // Rows reach their file (or standard output) at every checkpoint.
    auto checkpoint = [&](std::uint32_t ticks) {
        const ColonySnapshot snapshot = ColonySnapshot::take(world, ticks);
        if (csv)
            *csv << snapshot.csvRow() << '\n' << std::flush;
        if (reporting)
        {
            // Standard output and the bar may share one terminal line.
            progress.clear();
            report << snapshot.checkpointLine() << std::endl;
        }
        if (plot)
            plot->add(snapshot);
        lastRow = ticks;
    };
    // A full disk or a closed pipe ends the run instead of letting it go on
    // unheard: none while every output works, else the line that says which
    // failed. errno is cleared after each check, so that a failure shows the
    // error of the write that failed since.
    auto failedOutput = [&](std::uint32_t ticks) -> Problem {
        std::string failure;
        const bool closed = usesStandardOutput && readerGone(context.outDescriptor);
        const char* what = csvToStandardOutput() ? "the CSV" : "the report";
        if (usesStandardOutput && (!report.flush() || closed))
            failure = std::string("writing ") + what + " to standard output failed at tick " + std::to_string(ticks);
        else if (csvFile && !csvFile->stream().flush())
            failure = "writing the CSV to '" + csvPath + "' failed at tick " + std::to_string(ticks);
        const int error = closed ? EPIPE : errno;
        if (!failure.empty() && error != 0)
            failure += std::string(": ") + std::strerror(error);
        errno = 0;
        return Problem::from(failure);
    };
    auto stopForFailedOutput = [&](const Problem& failure) {
        progress.clear();
        return context.failed(failure.reason());
    };

    const Stopwatch running(context.clock);
    Problem failure;
    const std::uint32_t done = headless.run(plan.ticks, plan.every, [&](std::uint32_t ticks, bool due) {
        if (ticks > 0)
            progress.update(ticks);
        if (due)
            checkpoint(ticks);
        if (due || ticks % checkInterval == 0)
            failure = failedOutput(ticks);
        return !failure && StopSignals::received() == 0;
    });
    if (failure)
        return stopForFailedOutput(failure);
    progress.clear();
    const double seconds = static_cast<double>(running.getElapsedTime().asMicroseconds()) / 1e6;

    const bool interrupted = done < plan.ticks;
    if (interrupted)
    {
        // The tick it stopped at closes the rows, unless it was a checkpoint already.
        if (lastRow != done)
            checkpoint(done);
        failure = failedOutput(done);
        if (failure)
            return stopForFailedOutput(failure);
    }
    else if (reporting)
    {
        const double speedUp = seconds > 0 ? plan.ticks / realTicksPerSecond / seconds : 0.0;
        report << "Ran " << plan.ticks << " ticks in " << std::fixed << std::setprecision(2) << seconds << " s ("
               << std::setprecision(1) << speedUp << "x real time at 60 ticks per second)" << std::endl;
        failure = failedOutput(done);
        if (failure)
            return stopForFailedOutput(failure);
    }
    if (plot)
        plot->write(plotFile->stream());

    // Both are written before either replaces an earlier file.
    for (OutputFile* file : {csvFile, plotFile})
        if (const Problem problem = file ? Problem::from(file->finish(interrupted)) : Problem())
            return stopForFailedOutput(problem);
    for (OutputFile* file : {csvFile, plotFile})
        if (const Problem problem = file ? Problem::from(file->commit(interrupted)) : Problem())
            return stopForFailedOutput(problem);
    if (!interrupted)
        return 0;
    context.err << programName << ": stopped by " << StopSignals::name(StopSignals::received()) << " at tick " << done;
    if (csvFile)
        context.err << ": the rows so far are in '" << TerminalText::printable(csvFile->keptPath(true)) << "'";
    if (plotFile)
        context.err << (csvFile ? ", their chart in '" : ": the chart so far is in '")
                    << TerminalText::printable(plotFile->keptPath(true)) << "'";
    context.err << std::endl;
    return 128 + StopSignals::received();
}

} // namespace orvik

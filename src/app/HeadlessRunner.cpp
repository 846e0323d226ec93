#include "app/HeadlessRunner.hpp"

#include "app/ColonySnapshot.hpp"
#include "app/Console.hpp"
#include "app/ProgressBar.hpp"
#include "app/SvgPlot.hpp"
#include "gui/GuiEventManager.hpp"
#include "sim/Simulator.hpp"
#include "world/ImageFolder.hpp"
#include "world/RandomSource.hpp"
#include "world/RandomWorld.hpp"

#include <SFML/System/Err.hpp>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

namespace orvik
{
namespace
{
constexpr const char* programName = "tessary-headless";
constexpr double realTicksPerSecond = 60.0;

// Checks that a file can be written without truncating it yet: appending
// creates a missing file and leaves an existing one as it is. Created files
// are remembered so that a later refusal leaves no trace.
std::string checkWritable(const std::string& path, const char* what, std::vector<std::string>& created)
{
    std::error_code ignored;
    const bool existed = std::filesystem::exists(path, ignored);
    errno = 0;
    std::ofstream probe(path, std::ios::out | std::ios::app);
    if (probe.is_open())
    {
        if (!existed)
            created.push_back(path);
        return {};
    }
    std::string reason = std::string("cannot write ") + what + " file '" + path + "'";
    if (errno != 0)
        reason += std::string(": ") + std::strerror(errno);
    return reason;
}

// Lines the library printed while generating, minus the start notice; a
// missing image is reported by every object that looks for it, once is enough.
void forwardDiagnostics(const std::string& captured, std::ostream& err)
{
    std::istringstream lines(captured);
    std::vector<std::string> seen;
    std::string line;
    while (std::getline(lines, line))
    {
        if (line.empty() || line == "Simulator: started" || std::find(seen.begin(), seen.end(), line) != seen.end())
            continue;
        seen.push_back(line);
        err << programName << ": " << line << '\n';
    }
}
} // namespace

HeadlessRunner::HeadlessRunner(std::ostream& output, std::ostream& errors, bool terminal)
    : out(output), err(errors), errIsTerminal(terminal)
{
}

int HeadlessRunner::usageError(const std::string& reason, bool pointToHelp)
{
    err << programName << ": " << reason << (pointToHelp ? " (see --help)" : "") << std::endl;
    return badUsage;
}

int HeadlessRunner::run(const std::vector<std::string>& args)
{
    if (HeadlessOptions::asksForHelp(args))
    {
        out << HeadlessOptions::usage() << std::flush;
        return 0;
    }
    HeadlessOptions options;
    const std::string problem = options.parse(args);
    if (!problem.empty())
        return usageError(problem, true);

    // Every output is checked before any is truncated, and all before the run.
    std::vector<std::string> created;
    std::string reason;
    const bool csvToFile = !options.csvPath.empty() && !options.csvToStandardOutput();
    if (csvToFile)
        reason = checkWritable(options.csvPath, "CSV", created);
    if (reason.empty() && !options.plotPath.empty())
        reason = checkWritable(options.plotPath, "plot", created);
    if (!reason.empty())
    {
        std::error_code ignored;
        for (const std::string& path : created)
            std::filesystem::remove(path, ignored);
        return usageError(reason, false);
    }
    std::ofstream csvFile, plotFile;
    if (csvToFile)
        csvFile.open(options.csvPath, std::ios::out | std::ios::trunc);
    if (!options.plotPath.empty())
        plotFile.open(options.plotPath, std::ios::out | std::ios::trunc);
    if ((csvToFile && !csvFile.is_open()) || (!options.plotPath.empty() && !plotFile.is_open()))
        return usageError("cannot open '" + (csvFile.is_open() ? options.plotPath : options.csvPath) + "' for writing",
                          false);

    try
    {
        return simulate(options, csvFile.is_open() ? &csvFile : nullptr, plotFile.is_open() ? &plotFile : nullptr);
    }
    catch (const std::exception& error)
    {
        err << programName << ": " << error.what() << std::endl;
        return runFailed;
    }
}

int HeadlessRunner::simulate(const HeadlessOptions& options, std::ostream* csvFile, std::ostream* plotFile)
{
    // A stream of its own on `out`'s buffer: its number format stays here.
    std::ostream report(out.rdbuf());
    // What the simulation prints; only generation's lines are passed on.
    std::ostringstream console;
    // The graphics library explains failed image loads that the objects
    // loading them report anyway.
    std::ostringstream graphicsLog;
    struct Restore
    {
        std::streambuf* graphics;
        ~Restore() { sf::err().rdbuf(graphics); }
    } restore{sf::err().rdbuf(graphicsLog.rdbuf())};

    const bool reporting = !options.quiet && !options.csvToStandardOutput();
    std::ostream* csv = options.csvToStandardOutput() ? &report : csvFile;

    seedRandom(options.seed);
    // The event manager outlives the simulator: ants unregister from it.
    GuiEventManager events;
    Simulator simulator(events, console);
    simulator.printStatistics = false;
    try
    {
        simulator.setWorld(std::make_unique<RandomWorld>());
    }
    catch (const std::exception& error)
    {
        forwardDiagnostics(console.str(), err);
        err << programName << ": " << error.what() << " (images are read from " << ImageFolder::description() << ")"
            << std::endl;
        return runFailed;
    }
    forwardDiagnostics(console.str(), err);

    if (reporting)
        printWorldSummary(*simulator.world, report);
    if (csv)
        *csv << ColonySnapshot::csvHeader() << '\n';

    ProgressBar progress(err, errIsTerminal, options.ticks);
    std::optional<SvgPlot> plot;
    if (plotFile)
        plot.emplace(options.seed);
    auto checkpoint = [&](std::uint32_t ticks) {
        const ColonySnapshot snapshot = ColonySnapshot::take(*simulator.world, ticks);
        if (csv)
            *csv << snapshot.csvRow() << '\n';
        if (reporting)
        {
            // Standard output and the bar may share one terminal line.
            progress.clear();
            report << snapshot.checkpointLine() << std::endl;
        }
        if (plot)
            plot->add(snapshot);
    };

    const auto started = std::chrono::steady_clock::now();
    checkpoint(0);
    for (std::uint32_t done = 1;; ++done)
    {
        simulator.tick();
        progress.update(done);
        if (done % options.every == 0 || done == options.ticks)
            checkpoint(done);
        // Nothing should print while ticking; drop it rather than let it pile up.
        if (console.tellp() > 0)
            console.str({});
        if (done == options.ticks)
            break; // `done` cannot pass the largest count without wrapping
    }
    progress.clear();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    if (reporting)
    {
        const double speedUp = seconds > 0 ? options.ticks / realTicksPerSecond / seconds : 0.0;
        report << "Ran " << options.ticks << " ticks in " << std::fixed << std::setprecision(2) << seconds << " s ("
               << std::setprecision(1) << speedUp << "x real time at 60 ticks per second)" << std::endl;
    }
    if (plot)
        plot->write(*plotFile);

    int status = 0;
    if (csv && !csv->flush())
    {
        err << programName << ": writing the CSV to '" << options.csvPath << "' failed" << std::endl;
        status = runFailed;
    }
    if (plotFile && !plotFile->flush())
    {
        err << programName << ": writing the plot to '" << options.plotPath << "' failed" << std::endl;
        status = runFailed;
    }
    report.flush();
    return status;
}

int runHeadless(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool errIsTerminal)
{
    return HeadlessRunner(out, err, errIsTerminal).run(args);
}
} // namespace orvik

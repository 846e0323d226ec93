#include "experiment/ExperimentRunner.hpp"

#include "experiment/SeedProgress.hpp"
#include "experiment/SeedSummary.hpp"
#include "experiment/SeedWorker.hpp"
#include "experiment/WorkerPool.hpp"
#include "output/SpreadPlot.hpp"
#include "output/StopSignals.hpp"

#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <optional>
#include <sstream>

namespace orvik
{
namespace
{
constexpr const char* programName = "tessary-headless";

// Takes each seed as the pool hands it back, in list order.
class Collector : public WorkerPool::Listener
{
public:
    Collector(const HeadlessOptions& options, std::ostream& out, std::ostream& err, SeedProgress& progress,
              std::ostream* summary, SpreadPlot* plot)
        : options(options), out(out), err(err), bar(progress), summary(summary), plot(plot)
    {
    }

    void finished(const WorkerPool::Result& result) override
    {
        const SeedWorker::Report report = SeedWorker::read(result.output, options.ticks, options.every);
        std::optional<SeedSummary> row;
        if (result.succeeded() && report.problem.empty())
            row = SeedSummary::of(result.seed, options.ticks, options.every, report.hillRow, report.hillColumn,
                                  report.rows);
        else
        {
            std::optional<std::pair<std::uint32_t, std::uint32_t>> hill;
            if (report.hasHill)
                hill = std::make_pair(report.hillRow, report.hillColumn);
            std::optional<ColonySnapshot> tickZero;
            if (!report.rows.empty())
                tickZero = report.rows.front();
            row = SeedSummary::failed(result.seed, options.ticks, options.every,
                                      result.succeeded() ? SeedSummary::badReport : result.status(), hill, tickZero);
            if (!result.stopped)
                ++failures;
        }
        bar.clear();
        // The worker's own lines already name the program.
        err << result.errors;
        if (result.succeeded() && !report.problem.empty())
            err << programName << ": seed " << result.seed << ": " << report.problem << '\n';
        err << std::flush;
        if (!options.quiet)
            out << row->line() << std::endl;
        if (summary)
        {
            *summary << row->csvRow() << '\n' << std::flush;
            if (!*summary && failure.empty())
                failure = "writing the summary to '" + options.summaryPath + "' failed at seed " +
                          std::to_string(result.seed);
        }
        if (plot)
        {
            if (row->ok())
                plot->add(report.rows);
            else
                plot->leaveOut();
        }
        if (row->ok() && !options.csvDir.empty())
            writeCsv(result.seed, report.csv);
        if (!out && failure.empty())
            failure = "writing the report to standard output failed at seed " + std::to_string(result.seed);
    }

    void progress(const WorkerPool::Progress& now) override
    {
        // A running worker's lines are its hill line, the header and its rows.
        const double linesPerSeed = static_cast<double>(SeedWorker::checkpoints(options.ticks, options.every) + 2);
        const double worth = static_cast<double>(now.finished) + static_cast<double>(now.runningLines) / linesPerSeed;
        bar.update(now.finished, now.running, now.failed, worth);
    }

    bool stopRequested() override { return StopSignals::received() != 0 || !failure.empty(); }

    std::uint64_t failures = 0;
    std::string failure; // an output that could not be written

private:
    void writeCsv(std::uint32_t seed, const std::string& csv)
    {
        const std::string path = (std::filesystem::path(options.csvDir) / ("seed-" + std::to_string(seed) + ".csv"))
                                     .string();
        OutputFile file;
        std::string problem = file.open(path, "CSV");
        if (problem.empty())
        {
            file.stream() << csv << std::flush;
            problem = file.stream() ? file.keep(false) : "writing the CSV to '" + path + "' failed";
        }
        if (!problem.empty() && failure.empty())
            failure = problem;
    }

    const HeadlessOptions& options;
    std::ostream& out;
    std::ostream& err;
    SeedProgress& bar;
    std::ostream* summary;
    SpreadPlot* plot;
};
} // namespace

ExperimentRunner::ExperimentRunner(std::ostream& output, std::ostream& errors, bool terminal, std::string program)
    : out(output), err(errors), errIsTerminal(terminal), workerProgram(std::move(program))
{
}

unsigned ExperimentRunner::jobsDescriptorsAllow()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::numeric_limits<unsigned>::max();
    std::error_code error;
    std::uint64_t open = 0;
    for (auto entry = std::filesystem::directory_iterator("/proc/self/fd", error);
         !error && entry != std::filesystem::directory_iterator(); entry.increment(error))
        ++open;
    // Each running worker holds two pipes' read ends here, and one more
    // worker's two pipes are open while it starts; a CSV file of the folder
    // needs one more.
    const std::uint64_t spare = limit.rlim_cur > open + 3 ? limit.rlim_cur - open - 3 : 0;
    return static_cast<unsigned>(std::clamp<std::uint64_t>(spare / 2, 1, std::numeric_limits<unsigned>::max()));
}

int ExperimentRunner::run(const HeadlessOptions& options, OutputFile* summaryFile, OutputFile* plotFile)
{
    unsigned jobs = options.jobs;
    if (const unsigned allowed = jobsDescriptorsAllow(); jobs > allowed)
    {
        err << programName << ": --jobs " << jobs << " is more than the open-file limit allows; running " << allowed
            << " at a time" << std::endl;
        jobs = allowed;
    }
    std::ostream* summary = summaryFile ? &summaryFile->stream() : nullptr;
    if (summary)
        *summary << SeedSummary::csvHeader() << '\n' << std::flush;
    std::optional<SpreadPlot> plot;
    if (plotFile)
        plot.emplace();

    SeedProgress progress(err, errIsTerminal, options.seeds.size());
    Collector collector(options, out, err, progress, summary, plot ? &*plot : nullptr);
    const std::uint32_t ticks = options.ticks, every = options.every;
    WorkerPool pool(
        workerProgram, [ticks, every](std::uint32_t seed) { return SeedWorker::arguments(seed, ticks, every); },
        jobs);
    pool.run(options.seeds, collector);
    progress.clear();

    if (!collector.failure.empty())
    {
        err << programName << ": " << collector.failure << std::endl;
        return 1;
    }
    const int signal = StopSignals::received();
    if (plot)
        plot->write(plotFile->stream());
    for (OutputFile* file : {summaryFile, plotFile})
    {
        const std::string problem = file ? file->keep(signal != 0) : std::string();
        if (!problem.empty())
        {
            err << programName << ": " << problem << std::endl;
            return 1;
        }
    }
    if (signal != 0)
    {
        err << programName << ": stopped by " << StopSignals::name(signal);
        if (summaryFile)
            err << ": the rows so far are in '" << summaryFile->keptPath(true) << "'";
        if (plotFile)
            err << (summaryFile ? ", their chart in '" : ": the chart so far is in '") << plotFile->keptPath(true)
                << "'";
        err << std::endl;
        return 128 + signal;
    }
    if (collector.failures > 0)
    {
        err << programName << ": " << collector.failures << " of " << options.seeds.size()
            << " seeds did not finish (see their status)" << std::endl;
        return 1;
    }
    return 0;
}
} // namespace orvik

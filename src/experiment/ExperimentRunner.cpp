#include "experiment/ExperimentRunner.hpp"

#include "common/ParameterTable.hpp"
#include "experiment/CellComparison.hpp"
#include "experiment/DesignDescription.hpp"
#include "experiment/MainEffects.hpp"
#include "experiment/ResumedRuns.hpp"
#include "experiment/RunList.hpp"
#include "experiment/SeedProgress.hpp"
#include "experiment/SeedReportReader.hpp"
#include "experiment/SeedSummary.hpp"
#include "experiment/SeedWorker.hpp"
#include "experiment/SummaryTable.hpp"
#include "experiment/WorkerPool.hpp"
#include "output/ProgramNames.hpp"
#include "output/StopSignals.hpp"
#include "output/TerminalText.hpp"
#include "report/DiffPlot.hpp"
#include "report/SpreadPlot.hpp"
#include "report/SweepPlot.hpp"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

namespace orvik
{
namespace
{
constexpr const char* programName = programs::headless;

// One started seed's report, read as the worker writes it: its CSV goes to
// a temporary file in the CSV folder and its rows into the figures, so that
// nothing grows with the number of checkpoints but the chart's figures.
struct SeedStream
{
    SeedStream(std::uint32_t ticks, std::uint32_t every) : reader(ticks, every) {}

    SeedReportReader reader;
    std::optional<SeedSummary> figures; // from the first row on
    SpreadPlot::Run chartRun; // filled only when a chart is drawn
    // Null without a CSV folder or after a failed open; an ok seed's file moves on to csvFiles
    // before its stream is erased.
    std::unique_ptr<OutputFile> csv;
};

// Takes each seed's output as it comes and each seed as the pool hands it
// back, in list order.
class Collector : public WorkerPool::Listener
{
public:
    Collector(const ExperimentPlan& options, const RunList& runs, const std::string& images, std::ostream& out,
              std::ostream& err, SeedProgress& progress, std::ostream* summary, SpreadPlot* plot, SweepPlot* sweep,
              DiffPlot* diff, const ResumedRuns& resumed)
        : compared(options.grid.recorded(), options.grid.columns()), options(options), runs(runs), images(images),
          out(out), err(err), bar(progress), summary(summary), plot(plot), sweep(sweep), diff(diff),
          resumed(resumed), nextResumed(resumed.finished().begin())
    {
    }

    bool output(std::uint64_t position, std::string_view bytes) override
    {
        // Rows completed by these bytes reach the callback set in streamOf() during this call.
        streamOf(position).reader.feed(bytes);
        return true;
    }

    void ended(std::uint64_t position) override
    {
        // Its CSV file is closed now: only running seeds hold one open.
        SeedStream& stream = streamOf(position);
        stream.reader.finish();
        if (stream.csv)
            stream.csv->finish(false);
    }

    void finished(const WorkerPool::Result& result) override
    {
        // A worker that never started has no stream: an empty one says "no report".
        SeedStream unstarted(options.ticks, options.every);
        const auto found = streams.find(result.position);
        SeedStream& stream = found != streams.end() ? *found->second : unstarted;
        SeedReportReader& reader = stream.reader;
        std::string problem = reader.finish();
        if (problem.empty() && reader.images() != images)
            problem = "it ran with images " + reader.images() + ", the experiment with " + images +
                      " (an image was replaced while it ran)";
        const std::uint64_t position = resumed.positionOf(result.position);
        SeedSummary row;
        if (result.succeeded() && problem.empty())
            row = *stream.figures;
        else
        {
            std::optional<std::pair<std::uint32_t, std::uint32_t>> hill;
            if (reader.hasHill())
                hill = std::make_pair(reader.hillRow(), reader.hillColumn());
            row = SeedSummary::failed(result.seed, options.ticks, options.every,
                                      result.succeeded() ? SeedSummary::badReport : result.status(), hill,
                                      reader.tickZero());
            if (!result.stopped)
                ++failures;
        }
        row.images = images;
        if (options.grid.recorded())
        {
            row.cell = runs.cellAt(position);
            row.parameterValues = options.grid.values(*row.cell);
            row.designSeed = options.grid.designSeed();
        }
        bar.clear();
        takeResumedBefore(position);
        // The worker's own lines already name the program.
        err << result.errors;
        if (result.succeeded() && !problem.empty())
            err << programName << ": seed " << result.seed << ": " << TerminalText::printable(problem) << '\n';
        err << std::flush;
        take(row, stream.chartRun);
        if (row.ok() && stream.csv)
        {
            if (const std::string written = stream.csv->finish(false); !written.empty() && failure.empty())
                failure = written;
            csvFiles.push_back(std::move(stream.csv));
        }
        // A failed seed's CSV is left out: its temporary file goes with the stream.
        streams.erase(result.position);
        if (!out && failure.empty())
            failure = "writing the report to standard output failed at seed " + std::to_string(result.seed);
    }

    // Hands on, in list order, the runs a stopped experiment finished that
    // come before `position` in the list.
    void takeResumedBefore(std::uint64_t position)
    {
        for (; nextResumed != resumed.finished().end() && nextResumed->first < position; ++nextResumed)
        {
            const ResumedRuns::Finished& run = nextResumed->second;
            take(run.row, run.chartRun);
            if (!run.csv.empty())
                keptCsvs.push_back(run.csv);
            if (!out && failure.empty())
                failure = "writing the report to standard output failed at seed " + std::to_string(run.row.seed);
        }
    }

    void progress(const WorkerPool::Progress& now) override
    {
        // A running worker's lines are its hill and images lines, the header and its rows.
        const double linesPerSeed = static_cast<double>(SeedWorker::checkpoints(options.ticks, options.every) + 3);
        // Running seeds count by the share of their lines received. With 97 checkpoints a seed has
        // 100 lines, so 4 finished seeds and 50 lines from running ones are worth 4.5 seeds.
        const double worth = static_cast<double>(now.finished) + static_cast<double>(now.runningLines) / linesPerSeed;
        bar.update(now.finished, now.running, now.failed, worth);
    }

    // An output failure stops the run just as a signal does, since further seeds could not be
    // recorded in full.
    bool stopRequested() override { return StopSignals::received() != 0 || !failure.empty(); }

    std::uint64_t failures = 0;
    std::string failure; // an output that could not be written
    // The summary's rows, kept for the comparison when one is asked for.
    SummaryTable compared;
    // The finished seeds' CSV files, written and waiting to be put in place.
    std::vector<std::unique_ptr<OutputFile>> csvFiles;
    // The CSVs a stopped experiment kept of the runs it finished, to take
    // their complete names with the others'.
    std::vector<std::string> keptCsvs;

private:
    // One run's row into the report, the comparison, the summary and the chart.
    void take(const SeedSummary& row, const SpreadPlot::Run& chartRun)
    {
        if (!options.quiet)
            out << row.line() << std::endl;
        if (!options.comparePath.empty() || !options.effectsPath.empty())
            compared.add(row);
        if (summary)
        {
            *summary << row.csvRow() << '\n' << std::flush;
            if (!*summary && failure.empty())
                failure = "writing the summary to '" + options.summaryPath + "' failed at seed " +
                          std::to_string(row.seed);
        }
        if (plot)
        {
            if (row.ok())
                plot->add(chartRun);
            else
                plot->leaveOut();
        }
        if (sweep)
        {
            if (row.ok())
                sweep->add(*row.cell, chartRun);
            else
                sweep->leaveOut(*row.cell);
        }
        if (diff)
        {
            if (row.ok())
                diff->add(*row.cell, row.seed, chartRun);
            else
                diff->leaveOut(*row.cell);
        }
    }

    SeedStream& streamOf(std::uint64_t position)
    {
        std::unique_ptr<SeedStream>& stream = streams[position];
        if (stream)
            return *stream;
        stream = std::make_unique<SeedStream>(options.ticks, options.every);
        const std::uint64_t listed = resumed.positionOf(position);
        const std::uint32_t seed = runs.seedAt(listed);
        SeedStream& made = *stream;
        made.reader.onRow([this, seed, &made](const ColonySnapshot& row) {
            if (!made.figures)
                made.figures = SeedSummary::failed(seed, options.ticks, options.every, "ok",
                                                   std::make_pair(made.reader.hillRow(), made.reader.hillColumn()),
                                                   row);
            made.figures->add(row);
            if (plot || sweep || diff)
                made.chartRun.add(row);
        });
        if (!options.csvDir.empty())
        {
            const std::string path =
                ExperimentRunner::csvPath(options.csvDir, options.grid.varied(), runs.cellAt(listed), seed);
            // A sweep's cells have folders of their own, made as their first run starts.
            std::error_code ignored;
            std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
            made.csv = std::make_unique<OutputFile>();
            if (const std::string problem = made.csv->open(path, "CSV"); !problem.empty())
            {
                made.csv.reset();
                if (failure.empty())
                    failure = problem;
            }
            else
                made.reader.sendCsvTo(&made.csv->stream());
        }
        return made;
    }

    const ExperimentPlan& options;
    const RunList& runs;
    const std::string& images;
    std::ostream& out;
    std::ostream& err;
    SeedProgress& bar;
    std::ostream* summary;
    SpreadPlot* plot;
    SweepPlot* sweep;
    DiffPlot* diff;
    const ResumedRuns& resumed;
    std::map<std::uint64_t, ResumedRuns::Finished>::const_iterator nextResumed;
    std::map<std::uint64_t, std::unique_ptr<SeedStream>> streams; // by the pool's position
};
} // namespace

ChartDescription ExperimentRunner::describe(const ExperimentPlan& plan, std::optional<std::uint64_t> baseline)
{
    ChartDescription description;
    description.seeds = plan.seeds.text();
    // A slice's own chart is of part of the runs; the merge's is of them all.
    if (plan.shard.count > 1)
        description.shard = std::to_string(plan.shard.index) + "/" + std::to_string(plan.shard.count);
    description.ticks = plan.ticks;
    description.every = plan.every;
    std::vector<std::vector<std::string>> cellValues;
    if (plan.grid.recorded())
        for (std::uint64_t cell = 0; cell < plan.grid.cells(); ++cell)
            cellValues.push_back(plan.grid.values(cell));
    description.parameters = ChartDescription::parametersOf(plan.grid.columns(), cellValues);
    if (const std::optional<Design>& design = plan.grid.designOutline())
        description.design = DesignDescription::of(*design);
    description.baseline = baseline;
    return description;
}

// Also used when the merged chart reads the CSVs back, so both sides agree on the layout: folder
// "out", cell 2 and seed 7 give out/cell-2/seed-7.csv in a sweep, else out/seed-7.csv.
std::string ExperimentRunner::csvPath(const std::string& folder, bool varied, std::uint64_t cell, std::uint32_t seed)
{
    std::filesystem::path path(folder);
    if (varied)
        path /= "cell-" + std::to_string(cell);
    return (path / ("seed-" + std::to_string(seed) + ".csv")).string();
}

ExperimentRunner::ExperimentRunner(std::ostream& output, std::ostream& errors, bool terminal, std::string program)
    : out(output), err(errors), errIsTerminal(terminal), workerProgram(std::move(program))
{
}

unsigned ExperimentRunner::jobsDescriptorsAllow()
{
    rlimit limit{};
    // An unknown or absent limit sets no bound on the jobs.
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::numeric_limits<unsigned>::max();
    // The count includes the descriptor the listing itself uses. If the folder cannot be read the
    // count stays 0.
    std::error_code error;
    std::uint64_t open = 0;
    for (auto entry = std::filesystem::directory_iterator("/proc/self/fd", error);
         !error && entry != std::filesystem::directory_iterator(); entry.increment(error))
        ++open;
    // Each running worker holds two pipes' read ends here and its CSV file
    // of the folder, and one more worker's two pipes are open while it starts.
    const std::uint64_t spare = limit.rlim_cur > open + 3 ? limit.rlim_cur - open - 3 : 0;
    // A limit of 1024 with 10 open leaves 1011 spare, so 337 workers. The comparison above keeps
    // the unsigned subtraction from wrapping, and the clamp still lets one worker run when nothing
    // is spare.
    return static_cast<unsigned>(std::clamp<std::uint64_t>(spare / 3, 1, std::numeric_limits<unsigned>::max()));
}

std::map<std::string, double> ExperimentRunner::defaults()
{
    std::map<std::string, double> values;
    for (const ParameterTable::Parameter& parameter : ParameterTable::parameters())
        values[parameter.name] = parameter.defaultValue();
    return values;
}

int ExperimentRunner::run(const ExperimentPlan& options, const std::string& images, OutputFile* summaryFile,
                          OutputFile* plotFile, OutputFile* compareFile, OutputFile* effectsFile,
                          OutputFile* plotDiffFile, const ResumedRuns* resumedRuns)
{
    const ResumedRuns none;
    const ResumedRuns& resumed = resumedRuns ? *resumedRuns : none;
    unsigned jobs = options.jobs;
    if (const unsigned allowed = jobsDescriptorsAllow(); jobs > allowed)
    {
        err << programName << ": --jobs " << jobs << " is more than the open-file limit allows; running " << allowed
            << " at a time" << std::endl;
        jobs = allowed;
    }
    const RunList runs = options.runs();
    std::ostream* summary = summaryFile ? &summaryFile->stream() : nullptr;
    // A sweep's chart has a line per cell; an experiment's, its three series.
    std::optional<SpreadPlot> plot;
    std::optional<SweepPlot> sweep;
    std::optional<DiffPlot> diff;
    if ((plotFile || plotDiffFile) && options.grid.varied())
    {
        std::vector<std::vector<std::string>> cellValues;
        std::map<std::uint64_t, std::vector<std::string>> numbered;
        for (std::uint64_t cell = 0; cell < options.grid.cells(); ++cell)
            numbered.emplace(cell, cellValues.emplace_back(options.grid.values(cell)));
        const std::uint64_t baseline =
            options.baseline.value_or(CellComparison::defaultBaseline(options.grid.columns(), numbered, defaults()));
        if (plotFile)
        {
            sweep.emplace(options.grid.columns(), cellValues, baseline);
            sweep->describe(describe(options, baseline));
        }
        if (plotDiffFile)
        {
            diff.emplace(options.grid.columns(), cellValues, baseline);
            diff->describe(describe(options, baseline));
        }
    }
    else if (plotFile)
    {
        plot.emplace();
        plot->describe(describe(options, std::nullopt));
    }

    const std::uint64_t toMake = runs.size() - resumed.size();
    SeedProgress progress(err, errIsTerminal, toMake);
    Collector collector(options, runs, images, out, err, progress, summary, plot ? &*plot : nullptr,
                        sweep ? &*sweep : nullptr, diff ? &*diff : nullptr, resumed);
    if (summary)
        *summary << (options.grid.recorded() ? SeedSummary::csvHeader(options.grid.columns(), options.grid.designed())
                                             : std::string(SeedSummary::csvHeader()))
                 << '\n'
                 << std::flush;
    const std::uint32_t ticks = options.ticks, every = options.every;
    const ParameterGrid& grid = options.grid;
    WorkerPool pool(
        workerProgram,
        [ticks, every, &grid, &runs, &resumed](std::uint64_t position, std::uint32_t seed) {
            return SeedWorker::arguments(seed, ticks, every,
                                         grid.assignments(runs.cellAt(resumed.positionOf(position))));
        },
        jobs);
    // The finished runs before the first to make are reported at once.
    collector.takeResumedBefore(toMake > 0 ? resumed.positionOf(0) : runs.size());
    pool.run(
        toMake, [&runs, &resumed](std::uint64_t position) { return runs.seedAt(resumed.positionOf(position)); },
        collector);
    progress.clear();
    // Stopped or not, the runs finished before stay in the summary.
    collector.takeResumedBefore(runs.size());

    if (!collector.failure.empty())
    {
        err << programName << ": " << TerminalText::printable(collector.failure) << std::endl;
        return 1;
    }
    const int signal = StopSignals::received();
    const bool partial = signal != 0;
    if (plot)
        plot->write(plotFile->stream());
    if (sweep)
        sweep->write(plotFile->stream());
    if (diff)
        diff->write(plotDiffFile->stream());
    if (compareFile)
        if (const Problem problem =
                CellComparison::write(collector.compared, options.baseline, defaults(), compareFile->stream()))
        {
            err << programName << ": the comparison: " << TerminalText::printable(problem.reason()) << std::endl;
            return 1;
        }
    // A run stopped before a second value of any parameter has no effects to write.
    if (effectsFile && !(partial && MainEffects::varied(collector.compared).empty()))
        if (const Problem problem =
                MainEffects::write(collector.compared, options.baseline, defaults(), effectsFile->stream()))
        {
            err << programName << ": the main effects: " << TerminalText::printable(problem.reason()) << std::endl;
            return 1;
        }
    // Every file is written before any replaces an earlier one: the seeds'
    // CSVs, then the charts, the comparison and the main effects, the summary last.
    std::vector<OutputFile*> files;
    for (const std::unique_ptr<OutputFile>& csv : collector.csvFiles)
        files.push_back(csv.get());
    for (OutputFile* file : {plotFile, plotDiffFile, compareFile, effectsFile, summaryFile})
        if (file)
            files.push_back(file);
    for (const bool committing : {false, true})
    {
        // The CSVs kept of runs finished before take their names with the new ones.
        if (committing && !partial)
            if (const std::string problem = ResumedRuns::putInPlace(collector.keptCsvs); !problem.empty())
            {
                err << programName << ": " << problem << std::endl;
                return 1;
            }
        for (OutputFile* file : files)
            if (const std::string problem = committing ? file->commit(partial) : file->finish(partial);
                !problem.empty())
            {
                err << programName << ": " << TerminalText::printable(problem) << std::endl;
                return 1;
            }
    }
    // What a stopped run kept is replaced by the complete files now.
    if (resumedRuns && !partial)
        for (OutputFile* file : {plotFile, plotDiffFile, compareFile, effectsFile, summaryFile})
            if (file && file->keptPath(true) != file->keptPath(false))
                std::remove(file->keptPath(true).c_str());
    if (partial)
    {
        std::vector<std::string> kept;
        if (summaryFile)
            kept.push_back("the rows so far are in '" + summaryFile->keptPath(true) + "'");
        if (plotFile)
            kept.push_back((summaryFile ? "their chart in '" : "the chart so far is in '") +
                           plotFile->keptPath(true) + "'");
        if (plotDiffFile)
            kept.push_back("the difference chart so far in '" + plotDiffFile->keptPath(true) + "'");
        if (compareFile)
            kept.push_back("the comparison so far in '" + compareFile->keptPath(true) + "'");
        if (effectsFile)
            kept.push_back("the main effects so far in '" + effectsFile->keptPath(true) + "'");
        if (!collector.csvFiles.empty() || !collector.keptCsvs.empty())
            kept.push_back("the finished seeds' CSVs in '" + options.csvDir + "' as seed-S.csv.partial");
        err << programName << ": stopped by " << StopSignals::name(signal);
        for (std::size_t i = 0; i < kept.size(); ++i)
            err << (i == 0 ? ": " : ", ") << TerminalText::printable(kept[i]);
        err << std::endl;
        return 128 + signal;
    }
    if (collector.failures > 0)
    {
        err << programName << ": " << collector.failures << " of " << runs.size()
            << (options.grid.varied() ? " runs" : " seeds") << " did not finish (see their status)" << std::endl;
        return 1;
    }
    return 0;
}
} // namespace orvik

#include "experiment/MergedChart.hpp"

#include "experiment/CellComparison.hpp"
#include "experiment/DesignDescription.hpp"
#include "experiment/ExperimentRunner.hpp"
#include "experiment/RunCsv.hpp"
#include "experiment/SeedSummary.hpp"
#include "report/DiffPlot.hpp"
#include "report/SpreadPlot.hpp"
#include "report/SweepPlot.hpp"

#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <vector>

namespace orvik
{
namespace
{
std::optional<std::uint32_t> runCount(std::uint64_t value)
{
    if (value < 1 || value > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

// The figures a summary row takes from its run's checkpoint rows, named as
// its columns, in the row's order.
struct Recorded
{
    const char* name;
    std::optional<std::uint64_t> listed, read;
};

std::vector<Recorded> recorded(const SummaryTable::Row& listed, const SeedSummary& read)
{
    std::vector<Recorded> figures = {{"piles", listed.piles, read.piles},
                                     {"initial_food", listed.initialFood, read.initialFood},
                                     {"initial_ants", listed.initialAnts, read.initialAnts}};
    // In SummaryTable::outcomes' order, as SummaryTable::add takes them.
    const SummaryTable::Figures fromRows = {read.peakLive,   read.born,         read.meals,      read.finalLive,
                                            read.finalStore, read.foodGoneTick, read.extinctTick};
    for (std::size_t k = 0; k < SummaryTable::outcomes.size(); ++k)
        figures.push_back({SummaryTable::outcomes[k].name, listed.figures[k], fromRows[k]});
    return figures;
}

std::string countText(const std::optional<std::uint64_t>& count)
{
    return count ? std::to_string(*count) : std::string("none");
}

// Reads one run's CSV into `run`: an empty string, or what is wrong, to follow the file's name.
// A CSV copied from another seed or cell is complete too: it is refused by
// the figures its rows give, which must be the ones the summary row records.
std::string readRun(const std::string& path, const SummaryTable::Row& listed, std::uint32_t ticks,
                    std::uint32_t every, SpreadPlot::Run& run)
{
    SeedSummary read;
    if (std::string problem = RunCsv::read(path, listed.seed, ticks, every, std::nullopt, read, run); !problem.empty())
        return problem;
    // A summary written by hand may leave a figure out: only those it records are checked.
    for (const Recorded& figure : recorded(listed, read))
        if (figure.listed && figure.listed != figure.read)
            return " is not seed " + std::to_string(listed.seed) + "'s run: its rows give " + figure.name + " " +
                   countText(figure.read) + " where the summary's line " + std::to_string(listed.line) + " has " +
                   std::to_string(*figure.listed);
    return {};
}

// A chart and a difference chart drawn from the runs' CSVs in one of the
// two layouts, each when asked for, or the first run whose CSV is not its run's.
struct Drawing
{
    std::optional<SpreadPlot> plot;
    std::optional<SweepPlot> sweepPlot;
    std::optional<DiffPlot> diff;
    std::string problem;
    std::size_t read = 0; // the runs' CSVs taken before the problem
    std::optional<std::string> firstPath; // the first ok run's CSV
    std::uint32_t firstSeed = 0;

    void write(std::ostream* out, std::ostream* diffOut) const
    {
        if (sweepPlot)
            sweepPlot->write(*out);
        if (diff)
            diff->write(*diffOut);
        if (plot)
            plot->write(*out);
    }
};

Drawing draw(const SummaryTable& merged, const std::string& csvDir, bool sweep,
             const std::vector<std::vector<std::string>>& cellValues, std::optional<std::uint64_t> baseline,
             ChartDescription description, bool chart, bool diffChart)
{
    Drawing drawing;
    if (sweep)
    {
        std::map<std::uint64_t, std::vector<std::string>> numbered;
        for (std::size_t cell = 0; cell < cellValues.size(); ++cell)
            numbered.emplace(cell, cellValues[cell]);
        description.baseline = baseline.value_or(
            CellComparison::defaultBaseline(merged.parameters, numbered, ExperimentRunner::defaults()));
        if (chart)
        {
            drawing.sweepPlot.emplace(merged.parameters, cellValues, *description.baseline);
            drawing.sweepPlot->describe(description);
        }
        if (diffChart)
        {
            drawing.diff.emplace(merged.parameters, cellValues, *description.baseline);
            drawing.diff->describe(description);
        }
    }
    else if (chart)
    {
        drawing.plot.emplace();
        drawing.plot->describe(description);
    }
    for (const SummaryTable::Row& listed : merged.rows)
    {
        if (!listed.ok())
        {
            if (drawing.sweepPlot)
                drawing.sweepPlot->leaveOut(listed.cell);
            if (drawing.diff)
                drawing.diff->leaveOut(listed.cell);
            if (drawing.plot)
                drawing.plot->leaveOut();
            continue;
        }
        const std::string path = ExperimentRunner::csvPath(csvDir, sweep, listed.cell, listed.seed);
        if (!drawing.firstPath)
        {
            drawing.firstPath = path;
            drawing.firstSeed = listed.seed;
        }
        SpreadPlot::Run run;
        if (const std::string problem = readRun(path, listed, description.ticks, description.every, run);
            !problem.empty())
        {
            drawing.problem = (sweep ? "cell " + std::to_string(listed.cell) + ", seed " : std::string("seed ")) +
                              std::to_string(listed.seed) + "'s CSV '" + path + "'" + problem;
            return drawing;
        }
        ++drawing.read;
        if (drawing.sweepPlot)
            drawing.sweepPlot->add(listed.cell, run);
        if (drawing.diff)
            drawing.diff->add(listed.cell, listed.seed, run);
        if (drawing.plot)
            drawing.plot->add(run);
    }
    return drawing;
}
} // namespace

ChartDescription MergedChart::describe(const SummaryTable& merged, const SeedList& seeds)
{
    // The merge sorts by cell and leaves none out: a cell's first row is the next cell.
    std::vector<std::vector<std::string>> cellValues;
    for (const SummaryTable::Row& row : merged.rows)
        if (row.cell >= cellValues.size())
            cellValues.push_back(row.values);
    // What one process's chart records: the merge is of the whole list.
    ChartDescription description;
    description.seeds = seeds.text();
    description.ticks = merged.rows.empty() ? 0 : merged.rows.front().ticks;
    description.every = merged.rows.empty() ? 0 : merged.rows.front().every;
    description.parameters = ChartDescription::parametersOf(merged.parameters, cellValues);
    return description;
}

std::string MergedChart::write(const SummaryTable& merged, const SeedList& seeds, const std::string& csvDir,
                               std::ostream* out, std::ostream* diffOut, std::optional<std::uint64_t> baseline,
                               const Design* design)
{
    // Every row has the first one's run: the merge saw to it.
    const std::uint64_t firstTicks = merged.rows.empty() ? 0 : merged.rows.front().ticks;
    const std::uint64_t firstEvery = merged.rows.empty() ? 0 : merged.rows.front().every;
    const std::optional<std::uint32_t> ticks = runCount(firstTicks), every = runCount(firstEvery);
    if (!ticks || !every)
        return "the summary's runs of " + std::to_string(firstTicks) + " ticks every " + std::to_string(firstEvery) +
               " are no run's";
    // The merge sorts by cell and leaves none out: a cell's first row is the next cell.
    std::vector<std::vector<std::string>> cellValues;
    for (const SummaryTable::Row& row : merged.rows)
        if (row.cell >= cellValues.size())
            cellValues.push_back(row.values);
    // One cell with parameters is either a study with --set, its CSVs in the
    // folder itself, or a sweep of one value, in cell-0. Only a sweep makes
    // cell-0, but another sweep into the same folder may have made it: the
    // runs' own CSVs tell, as the other study's are other runs.
    std::error_code error;
    const bool oneCellSweep =
        cellValues.size() == 1 && merged.hasCells &&
        std::filesystem::is_directory(std::filesystem::path(csvDir) / "cell-0", error);
    const bool sweep = cellValues.size() > 1 || oneCellSweep;
    // Refused before a run's CSV is read: the panels would be too small to read.
    if (out && sweep && cellValues.size() > SweepPlot::mostCells)
        return SweepPlot::refusal(cellValues.size());
    if (diffOut)
        if (std::string refused = DiffPlot::refusal(sweep ? cellValues.size() : 1); !refused.empty())
            return refused;
    ChartDescription description = describe(merged, seeds);
    if (design)
        description.design = DesignDescription::of(*design);
    const Drawing drawn = draw(merged, csvDir, sweep, cellValues, baseline, description, out != nullptr,
                               diffOut != nullptr);
    if (oneCellSweep && drawn.firstPath)
    {
        const Drawing set =
            draw(merged, csvDir, false, cellValues, baseline, description, out != nullptr, diffOut != nullptr);
        if (drawn.problem.empty() && set.problem.empty())
            return "both '" + *set.firstPath + "' and '" + *drawn.firstPath + "' are seed " +
                   std::to_string(drawn.firstSeed) +
                   "'s run, and so for every run: one cell with --set cannot be told from a sweep of one value; "
                   "move the other study's CSVs out of '" + csvDir + "'";
        // The layout that holds the runs, or when neither does, the one that held more of them.
        const bool setHolds = drawn.problem.empty() ? false : set.problem.empty() || set.read > drawn.read;
        const Drawing& chosen = setHolds ? set : drawn;
        if (!chosen.problem.empty())
            return chosen.problem;
        chosen.write(out, diffOut);
        return {};
    }
    if (!drawn.problem.empty())
        return drawn.problem;
    drawn.write(out, diffOut);
    return {};
}
} // namespace orvik

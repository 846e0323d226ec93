#include "experiment/MergedChart.hpp"

#include "experiment/CellComparison.hpp"
#include "experiment/ExperimentRunner.hpp"
#include "experiment/SeedReportReader.hpp"
#include "report/DiffPlot.hpp"
#include "report/SpreadPlot.hpp"
#include "report/SweepPlot.hpp"

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <optional>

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

// Reads one run's CSV into `run`: an empty string, or what is wrong, to follow the file's name.
std::string readRun(const std::string& path, std::uint32_t ticks, std::uint32_t every, SpreadPlot::Run& run)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status))
        return " is missing";
    // A pipe or a device could hold the merge up forever.
    if (!std::filesystem::is_regular_file(status))
        return " is not a regular file";
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::string(": ") + std::strerror(errno);
    SeedReportReader reader(ticks, every, SeedReportReader::Input::csv);
    reader.onRow([&run](const ColonySnapshot& row) { run.add(row); });
    // The reader stops at its first fault, so a file of any size is read no further.
    std::array<char, 1 << 16> buffer;
    while (reader.problem().empty() && file)
    {
        file.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        reader.feed(std::string_view(buffer.data(), static_cast<std::size_t>(file.gcount())));
    }
    if (file.bad())
        return ": reading failed";
    const std::string& problem = reader.finish();
    return problem.empty() ? std::string() : ": " + problem;
}
} // namespace

std::string MergedChart::write(const SummaryTable& merged, const SeedList& seeds, const std::string& csvDir,
                               std::ostream* out, std::ostream* diffOut, std::optional<std::uint64_t> baseline)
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
    std::error_code error;
    const bool sweep =
        cellValues.size() > 1 ||
        (merged.hasCells && std::filesystem::is_directory(std::filesystem::path(csvDir) / "cell-0", error));
    // Refused before a run's CSV is read: the panels would be too small to read.
    if (out && sweep && cellValues.size() > SweepPlot::mostCells)
        return SweepPlot::refusal(cellValues.size());
    if (diffOut)
        if (std::string refused = DiffPlot::refusal(sweep ? cellValues.size() : 1); !refused.empty())
            return refused;
    // What one process's chart records: the merge is of the whole list.
    ChartDescription description;
    description.seeds = seeds.text();
    description.ticks = *ticks;
    description.every = *every;
    description.parameters = ChartDescription::parametersOf(merged.parameters, cellValues);
    std::optional<SpreadPlot> plot;
    std::optional<SweepPlot> sweepPlot;
    std::optional<DiffPlot> diff;
    if (sweep)
    {
        std::map<std::uint64_t, std::vector<std::string>> numbered;
        for (std::size_t cell = 0; cell < cellValues.size(); ++cell)
            numbered.emplace(cell, cellValues[cell]);
        description.baseline = baseline.value_or(
            CellComparison::defaultBaseline(merged.parameters, numbered, ExperimentRunner::defaults()));
        if (out)
        {
            sweepPlot.emplace(merged.parameters, cellValues, *description.baseline);
            sweepPlot->describe(description);
        }
        if (diffOut)
        {
            diff.emplace(merged.parameters, cellValues, *description.baseline);
            diff->describe(description);
        }
    }
    else if (out)
    {
        plot.emplace();
        plot->describe(description);
    }
    for (const SummaryTable::Row& listed : merged.rows)
    {
        if (!listed.ok())
        {
            if (sweepPlot)
                sweepPlot->leaveOut(listed.cell);
            if (diff)
                diff->leaveOut(listed.cell);
            if (plot)
                plot->leaveOut();
            continue;
        }
        const std::string path = ExperimentRunner::csvPath(csvDir, sweep, listed.cell, listed.seed);
        SpreadPlot::Run run;
        if (const std::string problem = readRun(path, *ticks, *every, run); !problem.empty())
            return (sweep ? "cell " + std::to_string(listed.cell) + ", seed " : std::string("seed ")) +
                   std::to_string(listed.seed) + "'s CSV '" + path + "'" + problem;
        if (sweepPlot)
            sweepPlot->add(listed.cell, run);
        if (diff)
            diff->add(listed.cell, listed.seed, run);
        if (plot)
            plot->add(run);
    }
    if (sweepPlot)
        sweepPlot->write(*out);
    if (diff)
        diff->write(*diffOut);
    if (plot)
        plot->write(*out);
    return {};
}
} // namespace orvik

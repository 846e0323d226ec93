/*
 * Works out which runs of a stopped experiment need not be made again. read() holds the kept
 * summary against the plan, first its columns and then row by row, and refuses at the first
 * mismatch. Rows that pass and whose other output can be had go into a map keyed by position in
 * the run list, from which read() derives the counts that positionOf() searches. Both are
 * meaningful only after read() has returned no problem. putInPlace() uses none of this state and
 * only renames the kept CSVs.
 */
#include "experiment/ResumedRuns.hpp"

#include "experiment/ExperimentRunner.hpp"
#include "experiment/RunCsv.hpp"
#include "experiment/SummaryTable.hpp"
#include "output/ProgramVersion.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

namespace orvik
{
namespace
{
namespace fs = std::filesystem;

std::string listed(const std::vector<std::string>& names)
{
    if (names.empty())
        return "none";
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

// Whether the CSV at `path` is the complete run `row` sums up: its figures
// taken again from its rows give the row itself. Fills `chartRun` from it.
bool holdsTheRun(const std::string& path, const SeedSummary& row, SpreadPlot::Run& chartRun)
{
    // RunCsv::read() is given the hill's place from the row, so a row without one cannot be
    // checked against its CSV.
    if (!row.hillRow || !row.hillColumn)
        return false;
    SeedSummary figures;
    if (!RunCsv::read(path, row.seed, row.ticks, row.every, std::make_pair(*row.hillRow, *row.hillColumn), figures,
                      chartRun)
             .empty())
        return false;
    // These do not come out of RunCsv::read(), so they are taken from the row, and the comparison
    // turns on the figures. Comparing the written rows means equal to the precision they are
    // written in.
    figures.cell = row.cell;
    figures.parameterValues = row.parameterValues;
    figures.designSeed = row.designSeed;
    figures.images = row.images;
    return figures.csvRow() == row.csvRow();
}
} // namespace

Problem ResumedRuns::read(const std::string& path, const ExperimentPlan& plan, const std::string& images)
{
    // Nothing of an earlier read survives, even when this one is refused.
    done.clear();
    toMakeBefore.clear();
    const std::string cannot = "cannot resume from '" + path + "': ";
    std::error_code error;
    if (!fs::is_regular_file(path, error))
        return Problem::because(cannot + "not a regular file");
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    // A file that failed to open does not set bad(), so that is asked separately. An empty file
    // passes here and its empty text goes to table.read().
    if (file.bad() || !file.is_open())
        return Problem::because(cannot + "reading it failed");
    const std::string text = content.str();
    SummaryTable table;
    if (const SummaryTable::Fault fault = table.read(text))
        return Problem::because(cannot + fault.text);

    const ParameterGrid& grid = plan.grid;
    const std::vector<std::string> columns = grid.recorded() ? grid.columns() : std::vector<std::string>();
    if (table.hasCells != grid.recorded() || table.parameters != columns)
        return Problem::because(cannot + "its parameters are " + listed(table.parameters) +
                                " where this experiment's are " + listed(columns));
    // A design's points are its cells: another design's rows are not this one's.
    if (table.hasDesignSeed != grid.designed())
        return Problem::because(cannot + (grid.designed() ? "it is not a design's study, this experiment is"
                                                          : "it is a design's study, this experiment is not"));
    const std::string designSeed = grid.designSeed().value_or("");
    for (const SummaryTable::Row& row : table.rows)
        if (table.hasDesignSeed && row.designSeed != designSeed)
            return Problem::because(cannot + "line " + std::to_string(row.line) + ": the design's seed is '" +
                                    row.designSeed + "', this experiment's is '" + designSeed + "'");
    const RunList runs = plan.runs();
    const std::uint64_t seedCount = plan.seeds.size();
    std::map<std::uint64_t, std::size_t> lineOf; // by position in the run list
    for (const SummaryTable::Row& row : table.rows)
    {
        const std::string where = cannot + "line " + std::to_string(row.line) + ": ";
        const std::string seed = "seed " + std::to_string(row.seed);
        if (row.ticks != plan.ticks || row.every != plan.every)
            return Problem::because(where + seed + " ran for " + std::to_string(row.ticks) + " ticks every " +
                                    std::to_string(row.every) + ", this experiment runs for " +
                                    std::to_string(plan.ticks) + " ticks every " + std::to_string(plan.every));
        if (row.images != images)
            return Problem::because(where + seed + " ran with images " + row.images + ", this experiment with " +
                                    images);
        // Other code can give other ticks, as other images can.
        if (row.version != ProgramVersion::number())
            return Problem::because(where + seed + " was written by version " + row.version +
                                    ", this experiment's is " + ProgramVersion::number());
        // Comes before grid.values() and the position arithmetic, which take the cell as one of
        // this grid's.
        if (row.cell >= grid.cells())
            return Problem::because(where + "cell " + std::to_string(row.cell) +
                                    " is beyond this experiment's cells 0 to " + std::to_string(grid.cells() - 1));
        if (table.hasCells)
        {
            const std::vector<std::string> values = grid.values(row.cell);
            // The columns were found equal above, so index p means the same parameter on both
            // sides. Values are compared as text: 0.50 does not match 0.5.
            for (std::size_t p = 0; p < values.size(); ++p)
                if (row.values[p] != values[p])
                    return Problem::because(where + "cell " + std::to_string(row.cell) + " has " + columns[p] + " " +
                                            row.values[p] + " where this experiment's has " + values[p]);
        }
        if (!plan.seeds.contains(row.seed))
            return Problem::because(where + seed + " is not one of this experiment's seeds");
        if (!runs.contains(row.cell, row.seed))
            return Problem::because(where + seed + (table.hasCells ? " of cell " + std::to_string(row.cell) : "") +
                                    " is not in this experiment's slice " + std::to_string(plan.shard.index) + "/" +
                                    std::to_string(plan.shard.count));
        // Runs are numbered cell by cell, and a slice takes every count-th of them from its index
        // on. With 4 seeds, cell 2 and the seed at position 1 give 2 * 4 + 1 = 9; in a slice with
        // index 1 and count 4 that is (9 - 1) / 4 = 2, after runs 1 and 5. The subtraction is
        // unsigned and relies on runs.contains() having accepted the row.
        const std::uint64_t whole = row.cell * seedCount + plan.seeds.positionOf(row.seed);
        const std::uint64_t position = (whole - plan.shard.index) / plan.shard.count;
        // Rows that are not `ok` are entered as well, so a run listed once as failed and once as
        // finished is refused too.
        if (const auto [earlier, added] = lineOf.emplace(position, row.line); !added)
            return Problem::because(where + seed + " is twice" +
                                    (table.hasCells ? " in cell " + std::to_string(row.cell) : "") +
                                    " (also on line " + std::to_string(earlier->second) + ")");
        Finished run{table.summaryOf(row), {}, {}};
        // The row is written again as it is read: one this program would not write is no row of its.
        if (run.row.csvRow() != row.text)
            return Problem::because(where + "not a summary row as this program writes it");
        // Such a row still had to pass the checks above; it is just not recorded, which leaves its
        // run to be made.
        if (!row.ok())
            continue;
        if (!plan.csvDir.empty())
        {
            // A missing or incomplete CSV is no reason to refuse the summary: the run is left out
            // of `done` and made again.
            run.csv = ExperimentRunner::csvPath(plan.csvDir, grid.varied(), row.cell, row.seed) + ".partial";
            if (!holdsTheRun(run.csv, run.row, run.chartRun))
                continue;
            // Checking the CSV fills the chart's data in any case; without a chart to draw it is
            // dropped rather than held for every finished run.
            if (plan.plotPath.empty() && plan.plotDiffPath.empty())
                run.chartRun = {};
        }
        else if (!plan.plotPath.empty() || !plan.plotDiffPath.empty())
            continue;
        done.emplace(position, std::move(run));
    }
    // The map goes through positions in ascending order, so the counts never decrease, as the
    // binary search in positionOf() needs. Finished runs at positions 0, 2 and 3 give 0 - 0, 2 - 1
    // and 3 - 2, that is {0, 1, 1}.
    std::uint64_t index = 0;
    for (const auto& [position, run] : done)
        toMakeBefore.push_back(position - index++);
    return {};
}

// With the counts {0, 1, 1} of finished runs 0, 2 and 3, index 0 has one count not above it and
// maps to position 1; index 1 has three and maps to position 4.
std::uint64_t ResumedRuns::positionOf(std::uint64_t index) const
{
    // The finished runs before it are those with no more than `index` runs to make before them.
    const auto before = std::upper_bound(toMakeBefore.begin(), toMakeBefore.end(), index);
    return index + static_cast<std::uint64_t>(std::distance(toMakeBefore.begin(), before));
}

std::string ResumedRuns::putInPlace(const std::vector<std::string>& kept)
{
    // Every path must end in ".partial", as its length is cut off unchecked. The first failure
    // ends the loop, and files renamed before it keep their complete names.
    for (const std::string& path : kept)
    {
        const std::string complete = path.substr(0, path.size() - std::strlen(".partial"));
        if (std::rename(path.c_str(), complete.c_str()) != 0)
            return "cannot put the output in place as '" + complete + "': " + std::strerror(errno);
    }
    return {};
}
} // namespace orvik

#ifndef ORVIK_CELL_COMPARISON_HPP
#define ORVIK_CELL_COMPARISON_HPP

#include "common/Problem.hpp"
#include "experiment/SummaryTable.hpp"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace orvik
{
// Compares the cells of a parameter study from its summary: for each cell and
// outcome, the mean over the cell's ok seeds with a 95 % Student t interval,
// and the mean difference from a baseline cell over the seeds both ran, paired
// by seed, with its interval, a p-value, the p-value adjusted by Holm over
// the file's, and the difference's size. A plain experiment's summary is one
// cell, 0, without parameters. Each event (food gone, extinct) has three rows:
// its tick over the seeds that reached it (a mean conditional on reaching
// it), whether each seed reached it by its last checkpoint (a share, with a
// Wilson interval and McNemar's exact test), and its tick with the run's
// ticks for a seed that did not (every seed counts: the row to compare). All
// are taken from the summary's columns as they are.
//
// The comparison is a CSV, one row per cell and outcome:
//   cell,<the study's parameter columns>,outcome,seeds,reached,mean,sd,
//   ci95_low,ci95_high,baseline,paired,diff_mean,diff_ci95_low,diff_ci95_high,
//   p_value,p_holm,relative_diff,effect_dz,seeds_for_80pct_power
// reached is filled for the event rows only; the baseline cell's own rows
// leave baseline, paired and what follows empty. Figures have three
// decimals, p-values six, whatever the locale. docs/parameters.md gives
// each formula.
class CellComparison
{
public:
    // No summary line comes near this many characters; a longer one is not one.
    static constexpr std::size_t longestLine = SummaryTable::longestLine;

    // Reads `summary` (a whole summary file's text) and writes the comparison
    // to `out`. The baseline is `baseline` when given, else the lowest cell
    // whose parameters all equal `defaults` (dotted name to value), else the
    // lowest cell. Returns no problem, or one line saying what is wrong with
    // the summary or the baseline, having written nothing.
    static Problem write(const std::string& summary, std::optional<std::uint64_t> baseline,
                         const std::map<std::string, double>& defaults, std::ostream& out);
    // The same of a table already read (SummaryTable), such as an
    // experiment's rows in memory.
    static Problem write(const SummaryTable& summary, std::optional<std::uint64_t> baseline,
                         const std::map<std::string, double>& defaults, std::ostream& out);

    // The baseline when none is asked for, the one rule of the comparison
    // and the sweep's chart: the lowest of `cells` (number to its values of
    // `columns`, as a summary writes them) whose values all equal
    // `defaults`, else the lowest cell; 0 when there is none.
    static std::uint64_t defaultBaseline(const std::vector<std::string>& columns,
                                         const std::map<std::uint64_t, std::vector<std::string>>& cells,
                                         const std::map<std::string, double>& defaults);

private:
    // Of a table whose rows are known not to clash.
    static Problem writeChecked(const SummaryTable& summary, std::optional<std::uint64_t> baseline,
                             const std::map<std::string, double>& defaults, std::ostream& out);
};
} // namespace orvik

#endif

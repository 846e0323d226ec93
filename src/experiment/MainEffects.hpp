#ifndef ORVIK_MAIN_EFFECTS_HPP
#define ORVIK_MAIN_EFFECTS_HPP

#include "common/Problem.hpp"
#include "experiment/SummaryTable.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace orvik
{
// The main effect of each varied parameter of a grid, from its summary: for
// every value of the parameter and every outcome of the comparison
// (CellComparison), each seed's outcome averaged over the cells with the
// parameter at that value (the other parameters averaged out), then the
// comparison's figures of those per-seed means: their mean and interval,
// and the paired difference from the parameter's baseline value (its value
// in the baseline cell) with its interval, p-value, Holm's adjustment over
// this file's p-values, and the difference's size. A seed counts for a value
// only when it is ok, and has the outcome, in every cell at that value; in a
// difference, at both values. With one parameter varied, each value is one
// cell and every figure is the comparison's.
//
// The file is a CSV, one row per varied parameter, value and outcome:
//   parameter,value,outcome,seeds,reached,mean,sd,ci95_low,ci95_high,
//   baseline,paired,diff_mean,diff_ci95_low,diff_ci95_high,p_value,p_holm,
//   relative_diff,effect_dz,seeds_for_80pct_power
// baseline is the parameter's baseline value; its own rows leave it and what
// follows empty. docs/experiments.md gives each formula.
class MainEffects
{
public:
    // Why a summary has no main effects.
    static constexpr const char* nothingVaried = "the summary varies no parameter";
    // A design's values are not levels many cells share: its factors are
    // measured by their sensitivity indices instead.
    static constexpr const char* designStudy =
        "the summary is a design's, whose factors the sensitivity command measures";

    // The parameters of `summary` that take two or more values, in its column order.
    static std::vector<std::string> varied(const SummaryTable& summary);

    // Reads `summary` (a whole summary file's text), or takes a table already
    // read, and writes the main effects to `out`. The baseline cell is
    // `baseline` when given, else CellComparison::defaultBaseline's of
    // `defaults`. Returns no problem, or one line saying what is wrong with
    // the summary or the baseline, having written nothing.
    static Problem write(const std::string& summary, std::optional<std::uint64_t> baseline,
                         const std::map<std::string, double>& defaults, std::ostream& out);
    static Problem write(const SummaryTable& summary, std::optional<std::uint64_t> baseline,
                         const std::map<std::string, double>& defaults, std::ostream& out);
};
} // namespace orvik

#endif

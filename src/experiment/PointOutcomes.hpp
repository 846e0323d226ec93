#ifndef ORVIK_POINT_OUTCOMES_HPP
#define ORVIK_POINT_OUTCOMES_HPP

#include "common/Problem.hpp"
#include "experiment/Design.hpp"
#include "experiment/SummaryTable.hpp"

#include <cstddef>
#include <istream>
#include <string>
#include <vector>

namespace orvik
{
// Each design point's value of each outcome, from a CSV of runs: a header
// naming a `cell` and a `status` column and the outcomes', then a row per run
// (plain comma-separated fields, no quoting). A point's value is the mean
// over its `ok` rows that give one; other rows are not read beyond their cell
// and status. An experiment's summary offers the comparison's outcomes
// (ComparisonFigures::outcomes) besides its columns; any other file its
// numeric columns. The file is read a line at a time, its runs summed by
// point as they come: memory grows with the points and outcomes, not the
// rows.
class PointOutcomes
{
public:
    static constexpr std::size_t longestLine = SummaryTable::longestLine;
    static constexpr std::size_t mostColumns = 512;
    // Outcomes times points summed at once: about 200 MB.
    static constexpr std::size_t mostSums = std::size_t{1} << 24;

    struct Values
    {
        std::vector<std::string> outcomes;
        // values[o][p]: outcome o's value at the design's point p, where it has one.
        std::vector<std::vector<double>> values;
        // One line for each point without a value (no ok run, or none that
        // gives the outcome); the values are no use then.
        std::vector<std::string> missing;
        // One line for each outcome taken unasked that some point has no
        // value of (an event its runs never saw), which is left out.
        std::vector<std::string> leftOut;
    };

    // Reads the runs from `in`, called `name` in what it says, for the points
    // of `design`. The outcomes are `asked` or, when none are, the
    // comparison's of a summary and every numeric column but the cell,
    // seed, status and the design's factors of any other file. Returns a
    // refusal naming the file, line and column of what is wrong, or none.
    static Problem read(std::istream& in, const std::string& name, const Design& design,
                        const std::vector<std::string>& asked, Values& values);
};
} // namespace orvik

#endif

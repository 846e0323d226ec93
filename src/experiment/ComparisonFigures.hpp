#ifndef ORVIK_COMPARISON_FIGURES_HPP
#define ORVIK_COMPARISON_FIGURES_HPP

#include "experiment/SummaryTable.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace orvik
{
// What the cell comparison and the main effects share, so that the two files
// give the same figure for the same seeds: the outcomes they compare and how
// each is taken from a summary row, the mean with its sd and 95 % Student t
// interval, the paired difference with its tests, and a figure as the files
// write it.
class ComparisonFigures
{
public:
    // How a row takes its outcome from the summary's figure.
    enum class Kind
    {
        count,       // the figure of every ok seed
        conditional, // a tick, over the seeds that saw the event
        reached,     // 1 when the seed saw the event by its last checkpoint, else 0
        restricted   // the event's tick, or the run's ticks when it did not happen
    };

    struct Outcome
    {
        const char* name;
        std::size_t outcome; // in SummaryTable::outcomes
        Kind kind;

        // The value of an ok row, or none (a failed run, or an event not
        // seen in a conditional outcome).
        std::optional<std::uint64_t> of(const SummaryTable::Row& row) const;
        // The value of an ok run from its figure of the summary's outcome
        // and its ticks, where no row is at hand (a runs' file read a line
        // at a time).
        std::optional<std::uint64_t> from(const std::optional<std::uint64_t>& figure, std::uint64_t ticks) const;
        // Whether an ok row saw the event.
        bool reachedBy(const SummaryTable::Row& row) const { return row.ok() && row.figures[outcome].has_value(); }
    };

    // Rows follow this order; the ones added later come last, so that a
    // reader of the first seven rows still finds them where they were.
    static constexpr std::array<Outcome, 11> outcomes{{{"peak_live", 0, Kind::count},
                                                       {"born", 1, Kind::count},
                                                       {"meals", 2, Kind::count},
                                                       {"final_live", 3, Kind::count},
                                                       {"final_store", 4, Kind::count},
                                                       {"food_gone_tick", 5, Kind::conditional},
                                                       {"extinct_tick", 6, Kind::conditional},
                                                       {"food_gone_reached", 5, Kind::reached},
                                                       {"food_gone_restricted", 5, Kind::restricted},
                                                       {"extinct_reached", 6, Kind::reached},
                                                       {"extinct_restricted", 6, Kind::restricted}}};

    struct Estimate
    {
        std::optional<double> mean, sd, low, high;
    };

    // The mean (none of no value), and of two or more the sd and the 95 % t interval.
    static Estimate estimate(const std::vector<double>& values);
    static double meanOf(const std::vector<double>& values);

    // `,` then the figure with `decimals` decimals whatever the locale, or
    // nothing for none; a figure that rounds to zero has no sign.
    static void write(std::ostream& out, std::optional<double> value, int decimals = 3);

    // One group's values of an outcome (a cell's, or a parameter's value's):
    // the seeds counted, how many of them reached the event (event rows
    // only), the sum of their shares of runs that reached it (a reached
    // row's), and the value of each seed that has one.
    // Counts and their differences, summed without overflow: a summary's
    // counts are of 64 bits and a group has at most 2^32 seeds.
    __extension__ typedef __int128 Whole;
    struct Sample
    {
        std::size_t seeds = 0;
        std::optional<std::size_t> reached;
        double shares = 0;
        std::vector<double> values;
        // The same values when they are counts (else empty): their mean is
        // then written exactly, where a double no longer holds every count.
        std::vector<Whole> whole;
    };
    // The differences from the baseline over the seeds both groups have,
    // and the baseline's values on them.
    struct Pairs
    {
        std::vector<double> differences;
        std::vector<double> baseline;
        std::vector<Whole> wholeDifferences; // as Sample::whole
    };
    // A row but for its p-values' adjustment, which needs the whole file's.
    struct Line
    {
        std::string text; // up to diff_ci95_high
        std::optional<double> p;
        std::optional<double> relative, dz;
    };

    // Appends `,seeds,reached,mean,sd,ci95_low,ci95_high` of a group.
    static void writeOwn(std::ostream& out, const Outcome& outcome, const Sample& own);
    // Appends `,baseline,paired,diff_mean,diff_ci95_low,diff_ci95_high` of a
    // group that is not the baseline, and sets the line's tests.
    static void writePaired(std::ostream& out, const Outcome& outcome, const std::string& baseline,
                            const Pairs& pairs, Line& line);
    // Writes each line with its tests, the family of Holm's adjustment being
    // every p-value of the lines.
    static void writeLines(std::ostream& out, const std::vector<Line>& lines);
};
} // namespace orvik

#endif

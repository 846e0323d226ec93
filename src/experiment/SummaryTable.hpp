#ifndef ORVIK_SUMMARY_TABLE_HPP
#define ORVIK_SUMMARY_TABLE_HPP

#include "experiment/SeedSummary.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvik
{
// An experiment's summary as typed rows, read once from a summary's text or
// taken from an experiment's rows in memory; the merge, the comparison and
// the merged chart all work from it. What a summary is, wherever it is read:
//   the header of a plain experiment, or `cell`, the names of parameters
//   (each once), then the plain header; a design's study has `design_seed`
//   after `cell`, a seed of 64 bits or empty, one for all rows;
//   each row as many fields as the header, the cell below ParameterGrid's
//   most cells, each parameter's value a decimal number of at most 32
//   characters, the seed one of 32 bits, a status, the images' fingerprint
//   (eight lowercase hexadecimal digits), the program's version (at most 32
//   of letters, digits, `.`, `-`, `+` and `_`), the ticks and interval counts and
//   every other figure a count or empty; counts without leading zeros, as the
//   program writes them; an ok row has every outcome but the ticks of events
//   that may not happen;
//   and across the rows (clash()): one set of values per cell, one row per
//   seed of a cell, and one run: the ticks, interval, images and version of
//   the first.
class SummaryTable
{
public:
    // No summary line comes near this many characters; a longer one is not one.
    static constexpr std::size_t longestLine = 4096;

    // The outcomes, in the order the comparison writes them, with their
    // columns in the plain header (SeedSummary::csvHeader()).
    struct Outcome
    {
        const char* name;
        std::size_t column;
        bool tick; // an event that may not happen: a blank is no value, not a zero
    };
    static constexpr std::array<Outcome, 7> outcomes{{{"peak_live", 11, false},
                                                      {"born", 13, false},
                                                      {"meals", 14, false},
                                                      {"final_live", 17, false},
                                                      {"final_store", 18, false},
                                                      {"food_gone_tick", 15, true},
                                                      {"extinct_tick", 16, true}}};
    using Figures = std::array<std::optional<std::uint64_t>, outcomes.size()>;

    struct Row
    {
        std::size_t line = 0;  // in the summary, from 2
        std::string_view text; // that line, when read from a text (which must outlive the row)
        std::uint64_t cell = 0;
        std::vector<std::string> values; // each parameter's, as written
        std::string designSeed;          // in a design's study, as written
        std::uint32_t seed = 0;
        std::string status;
        std::uint64_t ticks = 0, every = 0;
        std::string images;
        std::string version;
        // The tick-0 row's piles, pile_food and ants, when the row has them.
        std::optional<std::uint64_t> piles, initialFood, initialAnts;
        std::optional<std::uint64_t> hillRow, hillColumn, peakTick;
        Figures figures;

        bool ok() const { return status == "ok"; }
    };

    // What is wrong with a summary, as one line; `kind` and `line` let a
    // caller word it its own way.
    struct Fault
    {
        enum class Kind
        {
            none,
            empty,
            header,
            earlierVersion, // the header of a summary from before the version column
            tooLong,
            cutShort,
            row,            // a field of the row is not of its column's kind
            cellBeyondGrid,
            clash           // rows that disagree (clash())
        };
        Kind kind = Kind::none;
        std::size_t line = 0;
        std::string text; // "line 3: not a summary row: ..."

        explicit operator bool() const { return kind != Kind::none; }
    };

    SummaryTable() = default;
    // An empty table of an experiment's summary: with cells when it records parameters.
    SummaryTable(bool hasCells, std::vector<std::string> parameters);

    // Reads a whole summary's text: the header, then every row up to the
    // first that is none, which is the fault returned; `rows` holds the rows
    // before it. The text must outlive the table.
    Fault read(std::string_view text);
    // read(), then clash(): whichever fault comes first in line order, as
    // the rows before a bad line come before it.
    Fault readAgreeing(std::string_view text);
    // Takes an experiment's row as the summary would write it.
    void add(const SeedSummary& row);
    // A row read from this table as the run that wrote it handed it on, to
    // be written again. A figure too large for the run's own field is left
    // out, so that the row then differs from its line.
    SeedSummary summaryOf(const Row& row) const;
    // The first row, in line order, that disagrees with an earlier one.
    Fault clash() const;

    // `50`, `-2`, `3.5`: a parameter's value as a summary writes it, read
    // whatever the locale.
    static bool parseDecimal(std::string_view text, double& value);

    bool hasCells = false;
    std::vector<std::string> parameters; // the parameters' names, in a table with cells
    bool hasDesignSeed = false;          // a design's study: `design_seed` follows `cell`
    std::vector<Row> rows;
};
} // namespace orvik

#endif

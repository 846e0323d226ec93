#ifndef ORVIK_SEED_SUMMARY_HPP
#define ORVIK_SEED_SUMMARY_HPP

#include "output/ProgramVersion.hpp"
#include "sim/ColonySnapshot.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvik
{
// One seed's row of an experiment's summary, taken from its checkpoint rows
// (so each figure can be found in the seed's own CSV):
//   seed, status        `ok`, or why the seed has no complete run: `killed by
//                       SIGKILL`, `exit status 1`, `stopped`, `bad report`...
//   hill_row, hill_column  the hill's node
//   piles, initial_food, initial_ants  the tick-0 row's piles, pile_food, ants
//   ticks, every        the run asked for (also for a failed seed: shard
//                       files that disagree on them do not merge)
//   images              the fingerprint of the images' pixel sizes the
//                       ticks depended on (ModelImages): parts run with other
//                       images do not merge either
//   version             the program's version (ProgramVersion): other code
//                       can give other ticks, so parts of other versions do
//                       not merge
//   peak_live, peak_tick  the largest live count and the first checkpoint
//                       that shows it
//   born                ants minus initial_ants in the last row (ants counts
//                       the dead, so this is every ant the hill hatched)
//   meals               meals in the last row
//   food_gone_tick      the first checkpoint with pile_food 0
//   extinct_tick        the first checkpoint with live 0
//   final_live, final_store  live and store in the last row
// A tick column is empty when the event did not happen by the last row.
// A seed that did not finish has its status and the run's ticks and every;
// its start facts are filled when its worker reported them, every other
// column is empty: figures of a cut run would pass for outcomes.
struct SeedSummary
{
    // The status of a worker that ended well but whose report does not hold
    // a complete run; the other words come from the worker pool.
    static constexpr const char* badReport = "bad report";

    // A finished run: `rows` are its checkpoint rows in order, at least one.
    static SeedSummary of(std::uint32_t seed, std::uint32_t ticks, std::uint32_t every, std::uint32_t hillRow,
                          std::uint32_t hillColumn, const std::vector<ColonySnapshot>& rows);
    // A run without outcome; `tickZero` is the worker's first row, when it got
    // that far, and the hill is known when `hill` holds its row and column.
    static SeedSummary failed(std::uint32_t seed, std::uint32_t ticks, std::uint32_t every, const std::string& status,
                              std::optional<std::pair<std::uint32_t, std::uint32_t>> hill,
                              std::optional<ColonySnapshot> tickZero);

    // Takes the next checkpoint row of a finished run into the figures; of()
    // is this over every row, for runs read as they come.
    void add(const ColonySnapshot& row);

    static const char* csvHeader();
    // The header of a parameter study's summary: the cell, the parameters
    // set or varied, then csvHeader()'s columns.
    static std::string csvHeader(const std::vector<std::string>& parameterNames);
    // A design's study: the cell, `design_seed`, then as above.
    static std::string csvHeader(const std::vector<std::string>& parameterNames, bool designSeed);
    std::string csvRow() const;
    // A row's or header's fields, as views into `line` (no quoting: no
    // summary field holds a comma).
    static std::vector<std::string_view> fieldsOf(std::string_view line);
    // The line printed when the seed finishes.
    std::string line() const;

    bool ok() const { return status == "ok"; }

    // In a parameter study: the run's cell and its parameters' values, the
    // row's first columns.
    std::optional<std::uint64_t> cell;
    std::vector<std::string> parameterValues;
    // In a design's study: the design's seed, after the cell (empty for a
    // design read from a file, which does not say it).
    std::optional<std::string> designSeed;
    std::uint32_t seed = 0;
    std::string status;
    std::optional<std::uint32_t> hillRow, hillColumn;
    std::optional<std::uint64_t> piles, initialFood, initialAnts;
    std::uint32_t ticks = 0;
    std::uint32_t every = 0;
    std::string images;
    std::string version = ProgramVersion::number();
    std::optional<std::uint64_t> peakLive;
    std::optional<std::uint32_t> peakTick;
    std::optional<std::uint64_t> born, meals;
    std::optional<std::uint32_t> foodGoneTick, extinctTick;
    std::optional<std::uint64_t> finalLive, finalStore;
};
} // namespace orvik

#endif

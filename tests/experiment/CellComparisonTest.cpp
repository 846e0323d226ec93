/*
 * Builds experiment summaries as CSV text in memory, runs them through CellComparison::write and
 * MainEffects::write, and checks either the CSV these produce or the reason they give for
 * refusing. Rows come from SeedSummary's own csvRow(), get their cell number and parameter values
 * from inCell, and are joined under a header by lines. From there compare or effects runs the
 * writer and hands its error and text to readBack, which turns the output into maps keyed by
 * column name. The expected figures are worked by hand in the tests' comments and matched as text,
 * so rounding and blank fields are checked along with the values.
 */
#include "experiment/CellComparison.hpp"
#include "experiment/MainEffects.hpp"
#include "experiment/SeedSummary.hpp"
#include "support/CsvField.hpp"

#include <gtest/gtest.h>

#include <locale>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace orvik;

namespace
{
// The figures a test sets for one finished seed. The tests fill it by position, as in {10, 5, 1,
// 20, 7, 400, std::nullopt}, so reordering or inserting a member would silently move numbers into
// other columns wherever the types still fit.
struct Outcomes
{
    // Plain counts without a way to say missing: a 0 here is a real figure of zero.
    std::uint64_t peakLive, born, meals, finalLive, finalStore;
    // An empty optional means that the event did not happen in the run, which the comparison must
    // tell apart from tick 0. Both `{}` and `std::nullopt` are used for it below.
    std::optional<std::uint32_t> foodGoneTick, extinctTick;
};

// Gives finished and failed rows the same hill and images fields. The row is taken by value and
// returned, so the caller's temporary goes straight through to csvRow(). The images text has to
// stay eight lower-case hex digits: the same digits in capitals are refused in
// BadSummariesAreRefusedWithOneLine.
SeedSummary startFacts(SeedSummary row)
{
    row.hillRow = 3;
    row.hillColumn = 4;
    row.images = "5eed0000";
    return row;
}

// Summary rows as the program writes them.
std::string okRow(std::uint32_t seed, const Outcomes& outcomes)
{
    // One snapshot is enough to make a row, since the figures under test are overwritten below and
    // only the start facts are kept from it.
    ColonySnapshot start;
    start.ants = start.live = 30;
    start.piles = 5;
    start.pileFood = 1000;
    // The 600 is the run's length in ticks. The restricted outcomes count a seed whose event did
    // not happen as 600, so the hand-worked means and intervals for them all hang on this number.
    SeedSummary row = startFacts(SeedSummary::of(seed, 600, 200, 3, 4, {start}));
    // From here on the figures that SeedSummary::of derived from the snapshot are replaced, so a
    // test controls each compared outcome directly. An outcome left out here would come from the
    // snapshot and be the same in each row.
    row.peakLive = outcomes.peakLive;
    row.born = outcomes.born;
    row.meals = outcomes.meals;
    row.finalLive = outcomes.finalLive;
    row.finalStore = outcomes.finalStore;
    row.foodGoneTick = outcomes.foodGoneTick;
    row.extinctTick = outcomes.extinctTick;
    return row.csvRow();
}

// A row for a seed that did not finish: it has a seed, a status and start facts but is given no
// outcomes. The status is free text, which LinesUpToTheLimitAreRead uses to stretch a row to a
// chosen length.
std::string failedRow(std::uint32_t seed, const std::string& status)
{
    // The start facts are filled on purpose, so that a failed row is not simply blank after its
    // status and has to be left out because of the status itself.
    ColonySnapshot start;
    start.ants = start.live = 30;
    return startFacts(SeedSummary::failed(seed, 600, 200, status, std::make_pair(3u, 4u), start)).csvRow();
}

using fixtures::withField;

// Must stay above studyHeader: constants at namespace scope are initialised in the order they are
// defined in a file, and studyHeader copies this one. Taking the header from SeedSummary keeps the
// tests' columns in step with the rows csvRow() writes.
const std::string plainHeader = SeedSummary::csvHeader();
// Three columns go before the plain ones, so the 19 fields of a plain row become 22. Rows under
// this header need inCell with exactly two parameter values.
const std::string studyHeader = "cell,hunger.interval,pheromone.decay_interval," + plainHeader;

// Ends the last row with a newline too, because a summary whose last line lacks one is refused as
// cut short. With no rows the result is the header line alone, and an empty string among the rows
// becomes a blank line; both are used as bad input below.
std::string lines(const std::string& header, const std::vector<std::string>& rows)
{
    std::string text = header + "\n";
    for (const std::string& row : rows)
        text += row + "\n";
    return text;
}

// The parameters are passed as text already joined by commas, one value for each parameter column
// of the header, such as "50,10" under studyHeader. Nothing is checked or reformatted, which lets
// a test write 50 as `50.0` and see whether that spelling survives.
std::string inCell(std::uint64_t cell, const std::string& parameters, const std::string& row)
{
    return std::to_string(cell) + "," + parameters + "," + row;
}

// Cuts at each comma and knows nothing of quotes, which suits output made of names and numbers.
// Empty fields are kept: "a,,b" gives "a", "" and "b", a trailing comma gives an empty last field,
// and an empty line gives one empty field. Dropping them would shift later values under the wrong
// column names.
std::vector<std::string> split(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t begin = 0;
    while (true)
    {
        const std::size_t comma = line.find(',', begin);
        // For the last field comma is npos, so the length comes out far larger than what is left;
        // substr stops at the end of the line and the rest is taken whole.
        fields.push_back(line.substr(begin, comma - begin));
        if (comma == std::string::npos)
            return fields;
        // After a trailing comma begin equals the line's length. Both find and substr accept that
        // position, so the next round adds an empty field and returns.
        begin = comma + 1;
    }
}

using Fields = std::map<std::string, std::string>;

// A comparison's output read back by column name.
struct Comparison
{
    // Empty when the writer succeeded, otherwise its one-line reason.
    std::string error;
    // The output exactly as written, kept for the tests that check the header line or the whole
    // text.
    std::string text;
    // The data rows in output order, without the header.
    std::vector<Fields> rows;

    // Finds the first row for a cell and outcome. A missing row is recorded as a failure and gives
    // an empty map, so expectRows can go on and report each column, while a direct at() on that
    // map would throw. The row must have a `cell` column, so for the output of MainEffects use
    // effectAt instead.
    Fields at(std::uint64_t cell, const std::string& outcome) const
    {
        for (const Fields& row : rows)
            if (row.at("cell") == std::to_string(cell) && row.at("outcome") == outcome)
                return row;
        ADD_FAILURE() << "no row for cell " << cell << " and " << outcome;
        return {};
    }
};

// A file of the comparison's kind read back by column name.
Comparison readBack(std::string error, std::string text);

Comparison compare(const std::string& summary, std::optional<std::uint64_t> baseline = std::nullopt,
                   const std::map<std::string, double>& defaults = {})
{
    // Whatever the writer put out is read back even when it also gave an error, so a caller should
    // check error before trusting the rows.
    std::ostringstream out;
    std::string error = CellComparison::write(summary, baseline, defaults, out).reason();
    return readBack(std::move(error), out.str());
}

Comparison readBack(std::string error, std::string written)
{
    // The order matters here: the text is moved into the result first and the stream then reads it
    // from there, since `written` may no longer hold it after the move.
    Comparison result;
    result.error = std::move(error);
    result.text = std::move(written);
    std::istringstream text(result.text);
    std::string line;
    // If the writer refused its input the text is empty, the line stays empty and the header is a
    // single field without a name. The loop below then finds nothing, so a refusal reads back as a
    // Comparison without rows.
    std::getline(text, line);
    const std::vector<std::string> header = split(line);
    while (std::getline(text, line))
    {
        const std::vector<std::string> fields = split(line);
        // Does not stop the reading. The loop below is bounded by both sizes, so a short row just
        // lacks its last columns and these later show up as `<no column>`, while fields beyond the
        // header are dropped after this failure is recorded.
        EXPECT_EQ(fields.size(), header.size()) << line;
        Fields row;
        for (std::size_t i = 0; i < header.size() && i < fields.size(); ++i)
            row[header[i]] = fields[i];
        result.rows.push_back(row);
    }
    return result;
}

// One row that a test expects, found by cell and outcome. Columns not named in fields are not
// compared, so a test that relies on a column being blank has to list it with "".
struct Expected
{
    std::uint64_t cell;
    const char* outcome;
    Fields fields; // the columns checked
};

void expectRows(const Comparison& comparison, const std::vector<Expected>& expected)
{
    // Stops only this function when it fails; the calling test goes on. A refusal is thus reported
    // once with its reason, not again for each expected row.
    ASSERT_EQ(comparison.error, "");
    for (const Expected& row : expected)
    {
        const Fields found = comparison.at(row.cell, row.outcome);
        for (const auto& [column, value] : row.fields)
        {
            // Uses find so that a misspelt or missing column fails with its name in the message.
            // Reading it with at() would throw and end the test at the first such column, and
            // treating it as "" would let a check for a blank field pass by mistake.
            const auto field = found.find(column);
            EXPECT_EQ(field == found.end() ? "<no column>" : field->second, value)
                << "cell " << row.cell << ", " << row.outcome << ", " << column;
        }
    }
}

// Two cells of three seeds, the first with the defaults (hunger.interval 50,
// pheromone.decay_interval 10). The figures are chosen to be worked out by hand:
//   peak_live   cell 0: 10, 12, 14   cell 1: 13, 16, 16
//   food_gone   cell 0: 400, -, 600  cell 1: 300, 200, -
//   extinct     cell 0: -, -, -      cell 1: -, -, 900
//   born 5, meals 1 2 3, final_live 20 and final_store 7 in both.
std::string handWorkedStudy(std::uint64_t first = 0, std::uint64_t second = 1)
{
    // Both cells keep pheromone.decay_interval at 10, so hunger.interval is the one parameter that
    // varies. OneParameterVariedGivesTheComparison depends on this. The cell numbers are arguments
    // so that tests can use numbers other than 0 and 1.
    return lines(studyHeader, {inCell(first, "50,10", okRow(1, {10, 5, 1, 20, 7, 400, std::nullopt})),
                               inCell(first, "50,10", okRow(2, {12, 5, 2, 20, 7, std::nullopt, std::nullopt})),
                               inCell(first, "50,10", okRow(3, {14, 5, 3, 20, 7, 600, std::nullopt})),
                               inCell(second, "80,10", okRow(1, {13, 5, 1, 20, 7, 300, std::nullopt})),
                               inCell(second, "80,10", okRow(2, {16, 5, 2, 20, 7, 200, std::nullopt})),
                               inCell(second, "80,10", okRow(3, {16, 5, 3, 20, 7, std::nullopt, 900}))});
}
} // namespace

// No baseline and no defaults are passed, so cell 0 serves as the baseline. Its own rows leave the
// baseline, paired and difference columns blank, and cell 1 is compared with it seed by seed.
TEST(CellComparison, HandWorkedStudy)
{
    // t(0.975, 2) = 4.302653.
    // Cell 0, 10 12 14: mean 12, sd 2, 12 ± 4.302653·2/√3 = 12 ± 4.968 → [7.032, 16.968].
    // Cell 1, 13 16 16: mean 15, sd √3 = 1.732, 15 ± 4.302653·√3/√3 → [10.697, 19.303].
    // Cell 1 − cell 0 by seed: 3 4 2: mean 3, sd 1, 3 ± 4.302653/√3 = 3 ± 2.484 → [0.516, 5.484].
    // final_store 7 everywhere: sd 0, the interval is the mean; differences all 0.
    const Comparison comparison = compare(handWorkedStudy());
    // The interval of cell 1's differences, [0.516, 5.484], is much narrower than the one of its
    // values, [10.697, 19.303]. Subtracting two independent means would not give it, so this row
    // fails if the pairing by seed is lost. `reached` is blank for outcomes that are not events.
    expectRows(comparison,
               {{0, "peak_live", {{"hunger.interval", "50"}, {"pheromone.decay_interval", "10"}, {"seeds", "3"},
                                  {"reached", ""}, {"mean", "12.000"}, {"sd", "2.000"}, {"ci95_low", "7.032"},
                                  {"ci95_high", "16.968"}, {"baseline", ""}, {"paired", ""}, {"diff_mean", ""},
                                  {"diff_ci95_low", ""}, {"diff_ci95_high", ""}}},
                {1, "peak_live", {{"hunger.interval", "80"}, {"seeds", "3"}, {"reached", ""}, {"mean", "15.000"},
                                  {"sd", "1.732"}, {"ci95_low", "10.697"}, {"ci95_high", "19.303"},
                                  {"baseline", "0"}, {"paired", "3"}, {"diff_mean", "3.000"},
                                  {"diff_ci95_low", "0.516"}, {"diff_ci95_high", "5.484"}}},
                {1, "final_store", {{"mean", "7.000"}, {"sd", "0.000"}, {"ci95_low", "7.000"},
                                    {"ci95_high", "7.000"}, {"paired", "3"}, {"diff_mean", "0.000"},
                                    {"diff_ci95_low", "0.000"}, {"diff_ci95_high", "0.000"}}}});

    // The rows the comparison had first keep their places; the event rows come after them.
    const char* outcomes[] = {"peak_live",         "born",
                              "meals",             "final_live",
                              "final_store",       "food_gone_tick",
                              "extinct_tick",      "food_gone_reached",
                              "food_gone_restricted", "extinct_reached",
                              "extinct_restricted"};
    // Compared as whole lists of 2 cells by 11 outcomes, 22 pairs in all, so a missing, extra,
    // repeated or moved row fails and not only a wrong value.
    std::vector<std::pair<std::string, std::string>> order, expectedOrder;
    for (const char* cell : {"0", "1"})
        for (const char* outcome : outcomes)
            expectedOrder.emplace_back(cell, outcome);
    for (const Fields& row : comparison.rows)
        order.emplace_back(row.at("cell"), row.at("outcome"));
    EXPECT_EQ(order, expectedOrder);
    // The header is pinned word for word, since readBack looks columns up by name and would not
    // notice if two of them changed places.
    EXPECT_EQ(comparison.text.substr(0, comparison.text.find('\n')),
              "cell,hunger.interval,pheromone.decay_interval,outcome,seeds,reached,mean,sd,ci95_low,ci95_high,"
              "baseline,paired,diff_mean,diff_ci95_low,diff_ci95_high,p_value,p_holm,relative_diff,effect_dz,"
              "seeds_for_80pct_power");
}

// `seeds` counts the ok rows of the cell and `reached` those in which the event happened; the
// mean, sd and interval use only the latter. With one such seed there is a mean but no spread, as
// n − 1 is 0, so sd and both limits stay blank. The same holds for the difference of a single
// pair.
TEST(CellComparison, TicksThatDidNotHappenAreNotZeros)
{
    // t(0.975, 1) = 12.706205.
    // food_gone cell 0, 400 - 600: reached 2, mean 500 (not 333.333), sd 141.421,
    //   500 ± 12.706205·141.421/√2 = 500 ± 1270.620 → [-770.620, 1770.620].
    // food_gone cell 1, 300 200 -: mean 250, sd 70.711, 250 ± 635.310 → [-385.310, 885.310];
    //   both happened for seed 1 only: paired 1, 300 − 400 = -100, no interval.
    // extinct: cell 0 never, so no figures and nothing to pair; cell 1 once: a mean alone.
    expectRows(compare(handWorkedStudy()),
               {{0, "food_gone_tick", {{"seeds", "3"}, {"reached", "2"}, {"mean", "500.000"}, {"sd", "141.421"},
                                       {"ci95_low", "-770.620"}, {"ci95_high", "1770.620"}}},
                {1, "food_gone_tick", {{"seeds", "3"}, {"reached", "2"}, {"mean", "250.000"}, {"sd", "70.711"},
                                       {"ci95_low", "-385.310"}, {"ci95_high", "885.310"}, {"baseline", "0"},
                                       {"paired", "1"}, {"diff_mean", "-100.000"}, {"diff_ci95_low", ""},
                                       {"diff_ci95_high", ""}}},
                {0, "extinct_tick", {{"seeds", "3"}, {"reached", "0"}, {"mean", ""}, {"sd", ""},
                                     {"ci95_low", ""}, {"ci95_high", ""}}},
                {1, "extinct_tick", {{"seeds", "3"}, {"reached", "1"}, {"mean", "900.000"}, {"sd", ""},
                                     {"ci95_low", ""}, {"ci95_high", ""}, {"baseline", "0"}, {"paired", "0"},
                                     {"diff_mean", ""}, {"diff_ci95_low", ""}, {"diff_ci95_high", ""}}}});
}

TEST(CellComparison, EventsWithAHorizon)
{
    // A run of 600 ticks, three seeds a cell, every count the same in both
    // cells (so their differences are all equal: no test, no effect):
    //   food_gone   cell 0: 200, -, 300    cell 1: 500, 300, -
    //   extinct     cell 0: -, -, -        cell 1: 100, 200, 300
    // Each cell has a seed that never empties its piles. Worked in
    // docs/parameters.md:
    //   food_gone_restricted: 500 300 600 − 200 600 300 = 300 −300 300, mean
    //     100, sd 346.410, t = 0.5, df 2: p = 1 − 0.5/√2.25 = 0.666667; over the
    //     baseline's 366.667, +0.273; d_z = 1/√12 = 0.289, 95 seeds.
    //   food_gone_reached: 2/3 each; seed 2 only in cell 1 (b = 1), seed 3
    //     only in the baseline (c = 1): 2 · P[X ≤ 1 | 2] = 1.5 → 1.
    //   extinct_reached: 0/3 (Wilson 0 to 0.561) against 3/3 (0.439 to 1);
    //     b = 3, c = 0: 2 · 1/8 = 0.25; a baseline share of 0: no relative.
    //   extinct_restricted: 100 200 300 − 600 600 600 = −500 −400 −300, mean
    //     −400, sd 100, t = −4√3, df 2: p = 1 − √48/√50 = 0.020204; −400/600;
    //     d_z −4, 1 seed; −400 ± 4.302653·100/√3 → [−648.414, −151.586].
    //   food_gone_tick: one pair (seed 1), 300: no test; extinct_tick: none.
    // The family: 0.020204 0.25 0.666667 1, Holm → 0.080816 0.75 1 1.
    const std::string summary =
        lines(studyHeader, {inCell(0, "50,10", okRow(1, {10, 5, 1, 20, 7, 200, std::nullopt})),
                            inCell(0, "50,10", okRow(2, {10, 5, 1, 20, 7, std::nullopt, std::nullopt})),
                            inCell(0, "50,10", okRow(3, {10, 5, 1, 20, 7, 300, std::nullopt})),
                            inCell(1, "80,10", okRow(1, {10, 5, 1, 20, 7, 500, 100})),
                            inCell(1, "80,10", okRow(2, {10, 5, 1, 20, 7, 300, 200})),
                            inCell(1, "80,10", okRow(3, {10, 5, 1, 20, 7, std::nullopt, 300}))});
    // The four columns that stay blank when an outcome has neither a test nor an effect size. They
    // are listed so that a stray figure in one of them fails the row.
    const Fields noTest{{"p_value", ""}, {"p_holm", ""}, {"effect_dz", ""}, {"seeds_for_80pct_power", ""}};
    // Lays the second set of columns over the first and replaces what both have. A share such as
    // food_gone_reached starts from noTest, then gets its p_value and p_holm while effect_dz and
    // the seed count stay blank. The fields are a copy, so noTest can be used again.
    auto with = [](Fields fields, const Fields& more) {
        for (const auto& [column, value] : more)
            fields[column] = value;
        return fields;
    };
    // The relative difference is taken over the baseline of the paired seeds alone. For
    // food_gone_tick that is seed 1: 300 / 200 = 1.500, whereas the baseline cell's full mean of
    // 250 would give 1.200. Holm's step multiplies the sorted p-values by 4, 3, 2 and 1: 0.020204
    // · 4 = 0.080816, 0.25 · 3 = 0.75, and 0.666667 · 2 is capped at 1. Outcomes without a test do
    // not add to that factor of 4.
    expectRows(
        compare(summary),
        {{0, "food_gone_reached", with(noTest, {{"seeds", "3"}, {"reached", "2"}, {"mean", "0.667"}, {"sd", ""},
                                                {"ci95_low", "0.208"}, {"ci95_high", "0.939"}, {"paired", ""},
                                                {"relative_diff", ""}})},
         {0, "food_gone_restricted", with(noTest, {{"reached", "2"}, {"mean", "366.667"}, {"relative_diff", ""}})},
         {0, "extinct_reached", {{"reached", "0"}, {"mean", "0.000"}, {"ci95_low", "0.000"}, {"ci95_high", "0.561"}}},
         {1, "food_gone_reached", with(noTest, {{"reached", "2"}, {"mean", "0.667"}, {"ci95_low", "0.208"},
                                                {"ci95_high", "0.939"}, {"baseline", "0"}, {"paired", "3"},
                                                {"diff_mean", "0.000"}, {"diff_ci95_low", ""}, {"diff_ci95_high", ""},
                                                {"p_value", "1.000000"}, {"p_holm", "1.000000"},
                                                {"relative_diff", "0.000"}})},
         {1, "food_gone_restricted", {{"reached", "2"}, {"mean", "466.667"}, {"paired", "3"}, {"diff_mean", "100.000"},
                                      {"p_value", "0.666667"}, {"p_holm", "1.000000"}, {"relative_diff", "0.273"},
                                      {"effect_dz", "0.289"}, {"seeds_for_80pct_power", "95"}}},
         {1, "extinct_reached", with(noTest, {{"reached", "3"}, {"mean", "1.000"}, {"ci95_low", "0.439"},
                                              {"ci95_high", "1.000"}, {"paired", "3"}, {"diff_mean", "1.000"},
                                              {"p_value", "0.250000"}, {"p_holm", "0.750000"},
                                              {"relative_diff", ""}})},
         {1, "extinct_restricted", {{"reached", "3"}, {"mean", "200.000"}, {"sd", "100.000"}, {"paired", "3"},
                                    {"diff_mean", "-400.000"}, {"diff_ci95_low", "-648.414"},
                                    {"diff_ci95_high", "-151.586"}, {"p_value", "0.020204"},
                                    {"p_holm", "0.080816"}, {"relative_diff", "-0.667"}, {"effect_dz", "-4.000"},
                                    {"seeds_for_80pct_power", "1"}}},
         {1, "food_gone_tick", with(noTest, {{"reached", "2"}, {"paired", "1"}, {"diff_mean", "300.000"},
                                             {"relative_diff", "1.500"}})},
         {1, "extinct_tick", with(noTest, {{"reached", "3"}, {"paired", "0"}, {"diff_mean", ""},
                                           {"relative_diff", ""}})},
         {1, "peak_live", with(noTest, {{"paired", "3"}, {"diff_mean", "0.000"}, {"relative_diff", "0.000"}})}});
}

// A seed counts towards its own cell's mean even when the other cell lacks it: seed 4 does for
// cell 0 and seed 2 for cell 1. Only the differences need the seed ok in both. Field 1 of a row is
// its status, and the 99s of the stopped row would lift cell 1's mean from 25.333 to 43.75 if it
// were counted.
TEST(CellComparison, OnlyOkRowsCountAndPairsGoBySeed)
{
    // Cell 0: seed 2 was killed (its start facts are filled); cell 1: seed 4
    // says `stopped` although its figures are there. Pairs are seeds 1 and 3:
    // 11 − 10 = 1 and 15 − 12 = 3, mean 2, sd √2, 2 ± 12.706205·√2/√2 → [-10.706, 14.706].
    // Cell 1's ok seeds 11 50 15: mean 25.333, sd 21.455, 25.333 ± 4.302653·21.455/√3 → [-27.965, 78.631].
    const std::string summary =
        lines(studyHeader, {inCell(0, "50,10", okRow(1, {10, 5, 1, 20, 7, 400, std::nullopt})),
                            inCell(0, "50,10", failedRow(2, "killed by SIGKILL")),
                            inCell(0, "50,10", okRow(3, {12, 5, 2, 20, 7, 400, std::nullopt})),
                            inCell(0, "50,10", okRow(4, {14, 5, 3, 20, 7, 400, std::nullopt})),
                            inCell(1, "80,10", okRow(1, {11, 5, 1, 20, 7, 400, std::nullopt})),
                            inCell(1, "80,10", okRow(2, {50, 5, 2, 20, 7, 400, std::nullopt})),
                            inCell(1, "80,10", okRow(3, {15, 5, 3, 20, 7, 400, std::nullopt})),
                            inCell(1, "80,10", withField(okRow(4, {99, 99, 99, 99, 99, 1, 1}), 1, "stopped"))});
    // The two means differ by 13.333 while diff_mean is 2.000, which shows that the difference is
    // formed from the pairs and not from the cells' means.
    expectRows(compare(summary),
               {{0, "peak_live", {{"seeds", "3"}, {"mean", "12.000"}, {"sd", "2.000"}}},
                {1, "peak_live", {{"seeds", "3"}, {"mean", "25.333"}, {"sd", "21.455"}, {"ci95_low", "-27.965"},
                                  {"ci95_high", "78.631"}, {"paired", "2"}, {"diff_mean", "2.000"},
                                  {"diff_ci95_low", "-10.706"}, {"diff_ci95_high", "14.706"}}},
                {1, "extinct_tick", {{"seeds", "3"}, {"reached", "0"}, {"mean", ""}}}});
}

// The three counts are 2^63 − 1, 2^63 and 2^63 − 2. Doubles just below 2^63 are 1024 apart, so
// converting before subtracting would give 0 for both differences. The second count is also one
// more than a signed 64-bit integer can hold, so the subtraction has to cope with that and with
// either sign.
TEST(CellComparison, HugeCountsDifferExactly)
{
    // Both counts round to the same double; their difference does not.
    const std::string summary =
        lines(studyHeader, {inCell(0, "50,10", okRow(1, {1, 1, 1, 1, 9223372036854775807u, {}, {}})),
                            inCell(1, "80,10", okRow(1, {1, 1, 1, 1, 9223372036854775808u, {}, {}})),
                            inCell(2, "90,10", okRow(1, {1, 1, 1, 1, 9223372036854775806u, {}, {}}))});
    expectRows(compare(summary), {{1, "final_store", {{"diff_mean", "1.000"}}},
                                  {2, "final_store", {{"diff_mean", "-1.000"}}}});
}

// Means of counts beyond what a double holds exactly: the mean of counts of
// 2^64 - 1 is that count, not 2^64.
TEST(CellComparison, MeansOfHugeCountsAreExact)
{
    // Two such counts already add up to more than 64 bits hold, so a mean formed from a plain
    // 64-bit sum would wrap around.
    constexpr std::uint64_t most = UINT64_MAX;
    struct Case
    {
        // Both cells of a pair use seeds 1 and 2, so first is compared with first and second with
        // second.
        std::uint64_t cell, first, second; // final_store of seeds 1 and 2
        const char* mean;
        // Empty for cell 0, which is the baseline and has no difference of its own.
        const char* diffMean; // against cell 0
    };
    // With M for 2^64 − 1, cell 1 has the mean (M + M − 1) / 2 = M − 0.5, and its differences 0
    // and −1 average −0.5. Cell 2 goes to the far end: −M and 0 average −M / 2, which still ends
    // in .500. A double could not hold either that half or the last digits.
    const Case cases[] = {
        {0, most, most, "18446744073709551615.000", ""},
        {1, most, most - 1, "18446744073709551614.500", "-0.500"},
        {2, 0, most, "9223372036854775807.500", "-9223372036854775807.500"},
        {3, most - 2, most - 3, "18446744073709551612.500", "-2.500"},
    };
    std::vector<std::string> rows;
    for (const Case& c : cases)
    {
        // Also used to build the cell's hunger.interval, 50 to 53, so that no two cells stand for
        // the same parameter values.
        const std::string cell = std::to_string(c.cell);
        rows.push_back(inCell(c.cell, "5" + cell + ",10", okRow(1, {1, 1, 1, 1, c.first, {}, {}})));
        rows.push_back(inCell(c.cell, "5" + cell + ",10", okRow(2, {1, 1, 1, 1, c.second, {}, {}})));
    }
    // Asks for cell 0 by number, so the expected differences do not rest on how a baseline is
    // picked by default.
    const Comparison comparison = compare(lines(studyHeader, rows), 0);
    for (const Case& c : cases)
        expectRows(comparison, {{c.cell, "final_store", {{"mean", c.mean}, {"diff_mean", c.diffMean}}}});
}

TEST(CellComparison, BaselineChoice)
{
    // Cells numbered from 3; cell 4 writes 50 as `50.0`.
    const std::string header = "cell,hunger.interval,ant.speed," + plainHeader;
    // The same outcomes go into the three cells, so their rows differ only in the parameter values
    // and in what the choice of baseline puts into them.
    const std::string row = okRow(1, {10, 5, 1, 20, 7, {}, {}});
    const std::string summary =
        lines(header, {inCell(3, "40,0.05", row), inCell(4, "50.0,0.1", row), inCell(5, "50,0.2", row)});
    // With `asked` empty the choice is left to the defaults. The last member is the cell expected
    // as baseline.
    struct Case
    {
        const char* what;
        std::optional<std::uint64_t> asked;
        std::map<std::string, double> defaults;
        std::uint64_t baseline;
    };
    // Only cell 4 meets both: cells 4 and 5 have the same hunger.interval as a number, so
    // ant.speed decides between them.
    const std::map<std::string, double> cellFour{{"hunger.interval", 50}, {"ant.speed", 0.1}};
    // Defaults are matched as numbers, which is why `50.0` fits 50, but not bit for bit: 0.1f
    // widened to double is about 0.1000000015 and must still match the text 0.1. A value of 0.15
    // must not. When no cell matches on each parameter, or a parameter has no default, the choice
    // falls back to cell 3, the first one. An explicit request beats the defaults.
    const Case cases[] = {
        {"the cell with every default", {}, cellFour, 4},
        {"a float default handed over as a double",
         {},
         {{"hunger.interval", 50}, {"ant.speed", static_cast<double>(0.1f)}},
         4},
        {"defaults of parameters the study keeps fixed",
         {},
         {{"hunger.interval", 50}, {"ant.speed", 0.1}, {"ant.speed", 3.5}},
         4},
        {"no cell with every default", {}, {{"hunger.interval", 50}, {"ant.speed", 0.15}}, 3},
        {"a parameter without a default", {}, {{"hunger.interval", 50}}, 3},
        {"no defaults", {}, {}, 3},
        {"asked for, though another has the defaults", 5, cellFour, 5},
    };
    // Each case checks the choice twice: through the rows that write puts out, and below through
    // defaultBaseline itself.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const Comparison comparison = compare(summary, c.asked, c.defaults);
        ASSERT_EQ(comparison.error, "");
        for (std::uint64_t cell : {3, 4, 5})
        {
            const Fields found = comparison.at(cell, "peak_live");
            // The baseline's own row must name no baseline and no pairs. The other two must name
            // the expected cell and pair their single seed with it.
            const bool isBaseline = cell == c.baseline;
            EXPECT_EQ(found.at("baseline"), isBaseline ? "" : std::to_string(c.baseline)) << "cell " << cell;
            EXPECT_EQ(found.at("paired"), isBaseline ? "" : "1") << "cell " << cell;
        }
        // The chart's rule is the comparison's, on the cells' values as written.
        if (!c.asked)
        {
            // defaultBaseline knows nothing of a requested cell, so it is checked only when none
            // was asked for. It gets the values as text in the order of the names, which means
            // `50.0` has to be read as a number here as well.
            EXPECT_EQ(CellComparison::defaultBaseline({"hunger.interval", "ant.speed"},
                                                      {{3, {"40", "0.05"}}, {4, {"50.0", "0.1"}}, {5, {"50", "0.2"}}},
                                                      c.defaults),
                      c.baseline);
        }
    }
    // Without any cells there is nothing to choose from and the answer is 0, not an error.
    EXPECT_EQ(CellComparison::defaultBaseline({}, {}, {}), 0u);
    // Reading `50.0` as a number to find the baseline must not change how it is written out.
    EXPECT_EQ(compare(summary).at(4, "peak_live").at("hunger.interval"), "50.0");

    // A baseline that is not in the summary is refused before anything is written, the header
    // included.
    std::ostringstream out;
    EXPECT_EQ(CellComparison::write(summary, 7, {}, out).reason(), "there is no cell 7");
    EXPECT_EQ(out.str(), "");
}

// A header without a cell column is accepted, and its rows all belong to cell 0. No parameter
// columns appear in the output, and with one cell there is nothing to compare, so the columns from
// baseline on are blank. The killed seed 4 leaves `seeds` at 3.
TEST(CellComparison, PlainExperimentIsCellZero)
{
    // Cell 0 of the hand-worked study, with a killed seed; meals 1 2 3: mean 2,
    // sd 1, 2 ± 4.302653/√3 = 2 ± 2.484.
    const std::string summary = lines(plainHeader, {okRow(1, {10, 5, 1, 20, 7, 400, std::nullopt}),
                                                    okRow(2, {12, 5, 2, 20, 7, std::nullopt, std::nullopt}),
                                                    okRow(3, {14, 5, 3, 20, 7, 600, std::nullopt}),
                                                    failedRow(4, "killed by SIGKILL")});
    // A default for a parameter that the summary has no column for is passed along to show that it
    // changes nothing.
    const Comparison comparison = compare(summary, std::nullopt, {{"hunger.interval", 50}});
    // Stops here on a refusal, whose reason says more than a comparison of the long text below
    // with an empty one.
    ASSERT_EQ(comparison.error, "");
    // The run's ticks are 600: food_gone_restricted is 400 600 600, mean
    // 533.333, sd 115.470, 533.333 ± 4.302653·115.470/√3 = 533.333 ± 286.843.
    // Shares 2/3 and 0/3 have the Wilson intervals worked in docs/parameters.md.
    EXPECT_EQ(comparison.text,
              "cell,outcome,seeds,reached,mean,sd,ci95_low,ci95_high,baseline,paired,diff_mean,diff_ci95_low,"
              "diff_ci95_high,p_value,p_holm,relative_diff,effect_dz,seeds_for_80pct_power\n"
              "0,peak_live,3,,12.000,2.000,7.032,16.968,,,,,,,,,,\n"
              "0,born,3,,5.000,0.000,5.000,5.000,,,,,,,,,,\n"
              "0,meals,3,,2.000,1.000,-0.484,4.484,,,,,,,,,,\n"
              "0,final_live,3,,20.000,0.000,20.000,20.000,,,,,,,,,,\n"
              "0,final_store,3,,7.000,0.000,7.000,7.000,,,,,,,,,,\n"
              "0,food_gone_tick,3,2,500.000,141.421,-770.620,1770.620,,,,,,,,,,\n"
              "0,extinct_tick,3,0,,,,,,,,,,,,,,\n"
              "0,food_gone_reached,3,2,0.667,,0.208,0.939,,,,,,,,,,\n"
              "0,food_gone_restricted,3,2,533.333,115.470,246.490,820.177,,,,,,,,,,\n"
              "0,extinct_reached,3,0,0.000,,0.000,0.561,,,,,,,,,,\n"
              "0,extinct_restricted,3,0,600.000,0.000,600.000,600.000,,,,,,,,,,\n");
}

// Grouping and a decimal comma would spoil a CSV: 366.667 would become `366,667` and split into
// two fields, and cell 1000 would become `1.000`. The numbers must come out the same whether such
// a locale is set globally or on the stream itself.
TEST(CellComparison, FiguresIgnoreTheLocale)
{
    // Defined here instead of asking for a named system locale, which may not be installed where
    // the test runs. The grouping "\3" means groups of three digits.
    struct CommaDecimals : std::numpunct<char>
    {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };
    // Cells 1000 and 2000: a count that a grouping locale would split.
    const std::string summary = handWorkedStudy(1000, 2000);
    // The reference is written under the locale in force before the change. The check below makes
    // sure it holds a row with a four-digit cell number, fractions and negative values; without
    // such figures the final comparison could pass without showing anything.
    const std::string expected = compare(summary).text;
    ASSERT_NE(expected.find("\n2000,80,10,food_gone_restricted,3,2,366.667,208.167,-150.448,883.781,1000,3,-166.667,"
                            "-683.781,350.448,0.299860,1.000000,-0.312,-0.801,13\n"),
              std::string::npos)
        << expected;

    // The locale takes charge of the facet and deletes it when the last locale using it is gone,
    // so the `new` needs no matching delete.
    const std::locale commas(std::locale::classic(), new CommaDecimals);
    // Setting the global locale returns the one it replaces, which is kept to be put back.
    const std::locale previous = std::locale::global(commas);
    std::ostringstream out;
    // The stream already took the global locale when it was made; imbuing it states the condition
    // outright and keeps it if the lines above change.
    out.imbue(commas);
    const std::string error = CellComparison::write(summary, std::nullopt, {}, out).reason();
    // Put back before the checks, because the global locale belongs to the whole process and would
    // otherwise affect their messages and later tests.
    std::locale::global(previous);
    EXPECT_EQ(error, "");
    EXPECT_EQ(out.str(), expected);
}

// A refusal is a single line that names the place and quotes the offending text, and it leaves the
// output untouched. Apart from the fault in question the inputs are kept well formed, so that the
// message can come only from the check that the case is meant for.
TEST(CellComparison, BadSummariesAreRefusedWithOneLine)
{
    // Changed one field at a time with withField, which counts from 0: 0 is the seed, 1 the
    // status, 7 the ticks, 9 the images, 11 peak_live, 13 born and 18 final_store, the last of the
    // 19. A new summary column would shift these positions and the field counts in the messages.
    const std::string ok = okRow(1, {10, 5, 1, 20, 7, 400, std::nullopt});
    auto studyRow = [&](const std::string& row) { return lines(studyHeader, {inCell(0, "50,10", row)}); };
    // `what` only labels a failing case; the message has to match in full.
    struct Case
    {
        const char* what;
        std::string summary;
        std::string message;
    };
    // The numeric limits are tried one step beyond: 4294967296 is 2^32 and 18446744073709551616 is
    // 2^64. Header faults are given without rows and still win over `the summary has no rows`, so
    // the header is checked first. The escape character is expected back as `?`, which keeps
    // control codes out of a terminal. A seed counts as repeated even when its earlier row failed,
    // and rows of another cell may stand between the two.
    const Case cases[] = {
        {"nothing", "", "the summary is empty"},
        {"a header alone", lines(studyHeader, {}), "the summary has no rows"},
        {"another CSV", "ticks,ants,live\n0,30,30\n",
         "not an experiment summary: its first line is not a summary's header"},
        {"a study without the summary's columns", "cell,hunger.interval\n0,50\n",
         "not an experiment summary: its first line is not a summary's header"},
        {"a parameter without a name", lines("cell,," + plainHeader, {}),
         "not an experiment summary: its header's column 2, ``, is not a parameter's name"},
        {"a parameter name with a space", lines("cell,hunger interval," + plainHeader, {}),
         "not an experiment summary: its header's column 2, `hunger interval`, is not a parameter's name"},
        {"a parameter twice", lines("cell,a.b,a.b," + plainHeader, {}),
         "not an experiment summary: its header has `a.b` twice"},
        {"a parameter named as a summary column", lines("cell,seed," + plainHeader, {}),
         "not an experiment summary: its header has `seed` twice"},
        {"a row short of fields", lines(plainHeader, {"1,ok"}),
         "line 2: not a summary row: 2 fields where the header has 19"},
        {"a plain row in a study", lines(studyHeader, {ok}),
         "line 2: not a summary row: 19 fields where the header has 22"},
        {"a fractional cell", lines(studyHeader, {"1.5,50,10," + ok}),
         "line 2: not a summary row: cell `1.5` is not a whole number"},
        {"a negative cell", lines(studyHeader, {"-1,50,10," + ok}),
         "line 2: not a summary row: cell `-1` is not a whole number"},
        {"a word for a value", lines(studyHeader, {"0,fifty,10," + ok}),
         "line 2: not a summary row: hunger.interval `fifty` is not a decimal number"},
        {"an exponent", lines(studyHeader, {"0,5e1,10," + ok}),
         "line 2: not a summary row: hunger.interval `5e1` is not a decimal number"},
        {"a value without digits after the point", lines(studyHeader, {"0,50,10.," + ok}),
         "line 2: not a summary row: pheromone.decay_interval `10.` is not a decimal number"},
        {"an empty value", lines(studyHeader, {"0,,10," + ok}),
         "line 2: not a summary row: hunger.interval `` is not a decimal number"},
        {"a seed beyond 32 bits", studyRow(withField(ok, 0, "4294967296")),
         "line 2: not a summary row: seed `4294967296` is not a seed"},
        {"control characters", studyRow(withField(ok, 0, "\x1b[2J")),
         "line 2: not a summary row: seed `?[2J` is not a seed"},
        {"no status", studyRow(withField(ok, 1, "")), "line 2: not a summary row: its status is empty"},
        {"images in capitals", studyRow(withField(ok, 9, "5EED0000")),
         "line 2: not a summary row: images `5EED0000` is not a fingerprint"},
        {"a fractional figure", studyRow(withField(ok, 11, "1.5")),
         "line 2: not a summary row: peak_live `1.5` is not a count"},
        {"a count beyond 64 bits", studyRow(withField(ok, 18, "18446744073709551616")),
         "line 2: not a summary row: final_store `18446744073709551616` is not a count"},
        {"no ticks", studyRow(withField(ok, 7, "")), "line 2: not a summary row: ticks `` is not a count"},
        {"an ok row without a figure", studyRow(withField(ok, 13, "")),
         "line 2: not a summary row: an ok row without born"},
        {"a cell whose rows disagree",
         lines(studyHeader, {inCell(0, "50,10", ok), inCell(0, "60,10", withField(ok, 0, "2"))}),
         "line 3: cell 0 has hunger.interval `60` where line 2 has `50`"},
        {"a seed twice in a cell",
         lines(studyHeader, {inCell(0, "50,10", failedRow(1, "stopped")), inCell(1, "60,10", ok),
                             inCell(0, "50,10", ok)}),
         "line 4: seed 1 is twice in cell 0 (also on line 2)"},
        {"a seed twice in a plain summary", lines(plainHeader, {ok, ok}),
         "line 3: seed 1 is twice in cell 0 (also on line 2)"},
        {"a cut row", plainHeader + "\n" + ok, "line 2 ends without a newline: is the summary cut short?"},
        {"a blank line", lines(plainHeader, {ok, ""}), "line 3: not a summary row: 1 field where the header has 19"},
        {"Windows line ends", lines(plainHeader + "\r", {ok + "\r"}),
         "not an experiment summary: its lines end in CR LF, a summary's in LF alone"},
    };
    for (const Case& c : cases)
    {
        // A fresh stream for each case, so that the check for empty output is not disturbed by an
        // earlier one.
        std::ostringstream out;
        EXPECT_EQ(CellComparison::write(c.summary, std::nullopt, {}, out).reason(), c.message) << c.what;
        EXPECT_EQ(out.str(), "") << c.what;
    }
}

// The limit counts the characters of a line without its newline. A line of exactly longestLine is
// read, and one character more is refused with its line number.
TEST(CellComparison, LinesUpToTheLimitAreRead)
{
    // A failed seed's status padded to make its row exactly the longest line.
    const std::string ok = inCell(0, "50,10", okRow(1, {10, 5, 1, 20, 7, {}, {}})) + "\n";
    // Measured with the bare status first; the number of `!` to add is then the limit less this
    // length.
    const std::string shortStatus = inCell(0, "50,10", failedRow(2, "killed"));
    const std::string padded = inCell(
        0, "50,10", failedRow(2, "killed" + std::string(CellComparison::longestLine - shortStatus.size(), '!')));
    // Holds only if the status goes into the row unchanged, with nothing quoted or cut. If that
    // ever changes the test stops here instead of trying some other length than the limit.
    ASSERT_EQ(padded.size(), CellComparison::longestLine);
    const Comparison longest = compare(studyHeader + "\n" + ok + padded + "\n");
    EXPECT_EQ(longest.error, "");
    // One cell with its 11 outcomes, so the long failed row was accepted without adding rows of
    // its own.
    EXPECT_EQ(longest.rows.size(), 11u);

    std::ostringstream out;
    // The same padding with one `!` more, which makes the row longestLine + 1 characters.
    const std::string longer = inCell(
        0, "50,10", failedRow(2, "killed" + std::string(CellComparison::longestLine + 1 - shortStatus.size(), '!')));
    EXPECT_EQ(CellComparison::write(studyHeader + "\n" + ok + longer + "\n", std::nullopt, {}, out).reason(),
              "line 3: longer than any summary line");
    EXPECT_EQ(out.str(), "");
}

namespace
{
// The counterpart of compare for MainEffects. Its rows are named by `parameter` and `value`
// instead of `cell`, so they are looked up with effectAt; Comparison::at would throw on them.
Comparison effects(const std::string& summary, std::optional<std::uint64_t> baseline = std::nullopt,
                   const std::map<std::string, double>& defaults = {})
{
    std::ostringstream out;
    std::string error = MainEffects::write(summary, baseline, defaults, out).reason();
    return readBack(std::move(error), out.str());
}

// The value is matched as the text in the output, so `50` would not find a row written as `50.0`.
// A missing row is reported and gives an empty map, which expectFields then shows as missing
// columns.
Fields effectAt(const Comparison& effects, const std::string& parameter, const std::string& value,
                const std::string& outcome)
{
    for (const Fields& row : effects.rows)
        if (row.at("parameter") == parameter && row.at("value") == value && row.at("outcome") == outcome)
            return row;
    ADD_FAILURE() << "no row for " << parameter << " " << value << " and " << outcome;
    return {};
}

// Checks only the columns named in expected. `where` goes into the messages, since the fields
// alone do not say which row they came from.
void expectFields(const Fields& found, const Fields& expected, const std::string& where)
{
    for (const auto& [column, value] : expected)
    {
        const auto field = found.find(column);
        EXPECT_EQ(field == found.end() ? "<no column>" : field->second, value) << where << ", " << column;
    }
}

// A 2×2 grid over three seeds, hunger.interval 50 or 80 by
// pheromone.decay_interval 10 or 20, cell 0 at the defaults (50, 10):
//   cell       0 (50,10)    1 (50,20)    2 (80,10)    3 (80,20)
//   peak_live  10 12 14     12 12 16     13 16 16     15 18 20
//   food_gone  400 - 600    - - 500      300 200 -    300 250 450
// born 5, meals the seed, final_live 20 and final_store 7 everywhere; the
// runs' ticks are 600; `failedCell` has seed 3 killed.
std::string grid2x2(std::optional<std::uint64_t> failedCell = std::nullopt)
{
    // Two parameters vary at once, so a parameter's value covers two cells and its effect has to
    // be averaged over the other parameter.
    const std::string header = "cell,hunger.interval,pheromone.decay_interval," + plainHeader;
    const char* values[] = {"50,10", "50,20", "80,10", "80,20"};
    // Rows are cells and columns are seeds 1 to 3, hence the `seed - 1` below. The same layout
    // holds for the ticks that follow.
    const std::uint64_t peak[4][3] = {{10, 12, 14}, {12, 12, 16}, {13, 16, 16}, {15, 18, 20}};
    const std::optional<std::uint32_t> gone[4][3] = {
        {400, {}, 600}, {{}, {}, 500}, {300, 200, {}}, {300, 250, 450}};
    std::vector<std::string> rows;
    // Cells come in the outer loop, so each cell's rows stand together and the values of both
    // parameters first appear as 50, 80 and 10, 20. An empty failedCell equals no cell number, so
    // by default no seed is killed.
    for (std::uint64_t cell = 0; cell < 4; ++cell)
        for (std::uint32_t seed = 1; seed <= 3; ++seed)
            rows.push_back(inCell(cell, values[cell],
                                  cell == failedCell && seed == 3
                                      ? failedRow(seed, "killed by SIGKILL")
                                      : okRow(seed, {peak[cell][seed - 1], 5, seed, 20, 7, gone[cell][seed - 1], {}})));
    return lines(header, rows);
}

// The values of cell 0, which makes it the baseline cell, and so 50 and 10 the baseline values,
// unless a test asks for another.
const std::map<std::string, double> gridDefaults = {{"hunger.interval", 50}, {"pheromone.decay_interval", 10}};
} // namespace

// An effect is worked out in two steps: a seed's figures are first averaged over the cells that
// share a value, then these averages are treated like the figures of one cell. The sample size
// therefore stays at three seeds and does not grow to six runs.
TEST(MainEffects, HandWorkedGrid)
{
    // Each seed's mean over the cells at a value, t(0.975, 2) = 4.302653:
    // peak_live, hunger.interval 50 (cells 0, 1): 11 12 15, mean 12.667, sd 2.082;
    //   80 (cells 2, 3): 14 17 18, mean 16.333, sd 2.082, 16.333 ± 4.302653·2.082/√3 → [11.162, 21.504];
    //   80 − 50 by seed: 3 5 3, mean 3.667, sd 1.155, 3.667 ± 2.868 → [0.798, 6.535];
    //   t = 3.667/(1.155/√3) = 5.5, p = 2(1/2 − 5.5/(2√(2 + 5.5²))) = 0.031504 (t with 2 df);
    //   d_z = 3.667/1.155 = 3.175, ⌈(2.801585/3.175)²⌉ = 1 seed; relative 3.667/12.667 = 0.289.
    // pheromone.decay_interval 10 (cells 0, 2): 11.5 14 15; 20 (cells 1, 3): 13.5 15 18;
    //   20 − 10: 2 1 3, mean 2, sd 1, 2 ± 2.484 → [-0.484, 4.484], t = 2√3, p = 0.074180.
    // food_gone_reached, each seed's share of its two runs: hunger 50: ½ 0 1, the sum
    //   1.5 of 3 seeds, Wilson [0.125, 0.875]; 80: 1 1 ½, Wilson of 2.5 of 3 [0.310, 0.982];
    //   80 − 50: ½ 1 −½, two above zero, one below: 2·P(X ≤ 1 | 3, ½) = 1.
    // food_gone_tick counts a seed that saw it in both cells: at 50 seed 3 (600, 500) alone,
    //   at 80 seeds 1 and 2 (300, 225); none saw it at both values: paired 0.
    // food_gone_restricted (600 when not seen): 50: 500 600 550; 80: 300 225 525;
    //   80 − 50: −200 −375 −25, mean −200, sd 175, −200 ± 434.724 → [−634.724, 234.724].
    // Holm: 8 p-values in the file (peak_live, both restricted and both reached rows of
    //   each parameter; the others have no spread), the least 0.031504·8 = 0.252032.
    const Comparison found = effects(grid2x2(), std::nullopt, gridDefaults);
    ASSERT_EQ(found.error, "");
    EXPECT_EQ(found.text.substr(0, found.text.find('\n')),
              "parameter,value,outcome,seeds,reached,mean,sd,ci95_low,ci95_high,baseline,paired,diff_mean,"
              "diff_ci95_low,diff_ci95_high,p_value,p_holm,relative_diff,effect_dz,seeds_for_80pct_power");
    struct Case
    {
        const char* parameter;
        const char* value;
        const char* outcome;
        Fields fields;
    };
    // For food_gone_tick at 50 only seed 3 has both runs, (600 + 500) / 2 = 550. At 80, seed 1
    // gives (300 + 300) / 2 = 300 and seed 2 gives (200 + 250) / 2 = 225, mean 262.5. For the
    // share, `reached` counts whole seeds while the mean takes in halves: at 80 it is 2 seeds but
    // (1 + 1 + ½) / 3 = 0.833.
    const Case cases[] = {
        {"hunger.interval", "50", "peak_live",
         {{"seeds", "3"}, {"mean", "12.667"}, {"sd", "2.082"}, {"baseline", ""}, {"paired", ""}, {"p_value", ""}}},
        {"hunger.interval", "80", "peak_live",
         {{"seeds", "3"}, {"reached", ""}, {"mean", "16.333"}, {"sd", "2.082"}, {"ci95_low", "11.162"},
          {"ci95_high", "21.504"}, {"baseline", "50"}, {"paired", "3"}, {"diff_mean", "3.667"},
          {"diff_ci95_low", "0.798"}, {"diff_ci95_high", "6.535"}, {"p_value", "0.031504"},
          {"p_holm", "0.252032"}, {"relative_diff", "0.289"}, {"effect_dz", "3.175"},
          {"seeds_for_80pct_power", "1"}}},
        {"pheromone.decay_interval", "20", "peak_live",
         {{"mean", "15.500"}, {"baseline", "10"}, {"paired", "3"}, {"diff_mean", "2.000"},
          {"diff_ci95_low", "-0.484"}, {"diff_ci95_high", "4.484"}, {"p_value", "0.074180"}}},
        {"hunger.interval", "50", "food_gone_reached",
         {{"seeds", "3"}, {"reached", "1"}, {"mean", "0.500"}, {"sd", ""}, {"ci95_low", "0.125"},
          {"ci95_high", "0.875"}}},
        {"hunger.interval", "80", "food_gone_reached",
         {{"reached", "2"}, {"mean", "0.833"}, {"ci95_low", "0.310"}, {"ci95_high", "0.982"}, {"paired", "3"},
          {"diff_mean", "0.333"}, {"diff_ci95_low", ""}, {"diff_ci95_high", ""}, {"p_value", "1.000000"},
          {"effect_dz", ""}}},
        {"hunger.interval", "50", "food_gone_tick", {{"seeds", "3"}, {"reached", "1"}, {"mean", "550.000"}}},
        {"hunger.interval", "80", "food_gone_tick",
         {{"reached", "2"}, {"mean", "262.500"}, {"paired", "0"}, {"diff_mean", ""}, {"p_value", ""}}},
        {"hunger.interval", "80", "food_gone_restricted",
         {{"mean", "350.000"}, {"diff_mean", "-200.000"}, {"diff_ci95_low", "-634.724"},
          {"diff_ci95_high", "234.724"}}},
    };
    for (const Case& c : cases)
        expectFields(effectAt(found, c.parameter, c.value, c.outcome), c.fields,
                     std::string(c.parameter) + " " + c.value + " " + c.outcome);
    // Each parameter's values in the order of their cells, each with every outcome.
    ASSERT_EQ(found.rows.size(), 2u * 2u * 11u);
    // With 11 outcomes to a value, row 11 is the first one of the second value and row 22 the
    // first of the second parameter. The size check above must come first, as it keeps these
    // indexes inside the list.
    EXPECT_EQ(found.rows[11].at("value"), "80");
    EXPECT_EQ(found.rows[22].at("parameter"), "pheromone.decay_interval");

    // The baseline cell sets each parameter's baseline value: cell 3 is 80 and 20.
    const Comparison fromCell3 = effects(grid2x2(), 3, gridDefaults);
    // Turning the baseline round flips the sign of the difference, 3.667 to −3.667, and leaves the
    // new baseline value's own row without one.
    expectFields(effectAt(fromCell3, "hunger.interval", "50", "peak_live"),
                 {{"baseline", "80"}, {"diff_mean", "-3.667"}}, "baseline cell 3");
    expectFields(effectAt(fromCell3, "pheromone.decay_interval", "20", "peak_live"), {{"baseline", ""}},
                 "baseline cell 3");
}

// Averaging seed 3 over its one remaining cell would mix a single run with means of two and shift
// the result by the other parameter's effect, so the seed is dropped for that value altogether.
TEST(MainEffects, ASeedCountsOnlyWhereItIsOkInEveryCell)
{
    // Seed 3 killed in cell 3 (80, 20): it is left out of hunger.interval 80 and
    // of pheromone.decay_interval 20, and so of their differences, but not of 50 or 10.
    // peak_live 80 − 50 over seeds 1 and 2: 3 5, mean 4.
    const Comparison found = effects(grid2x2(3), std::nullopt, gridDefaults);
    ASSERT_EQ(found.error, "");
    expectFields(effectAt(found, "hunger.interval", "50", "peak_live"), {{"seeds", "3"}, {"mean", "12.667"}}, "50");
    // Seeds 1 and 2 have 14 and 17 at 80, mean 15.5. The value 50 keeps seed 3 and its mean of
    // 12.667, yet the difference is 4.000 and not 15.5 − 12.667 = 2.833, because it uses the
    // paired seeds alone.
    expectFields(effectAt(found, "hunger.interval", "80", "peak_live"),
                 {{"seeds", "2"}, {"mean", "15.500"}, {"paired", "2"}, {"diff_mean", "4.000"}}, "80");
    // The value 10 covers cells 0 and 2, neither of which lost a seed.
    expectFields(effectAt(found, "pheromone.decay_interval", "10", "peak_live"), {{"seeds", "3"}}, "10");
    expectFields(effectAt(found, "pheromone.decay_interval", "20", "peak_live"),
                 {{"seeds", "2"}, {"paired", "2"}}, "20");
}

// When one parameter varies, each of its values belongs to a single cell, so a seed's average over
// that value's cells is just its own figure. The two writers must then agree field for field,
// which checks MainEffects against results already worked by hand for the comparison.
TEST(MainEffects, OneParameterVariedGivesTheComparison)
{
    // Summaries whose cells differ in hunger.interval alone (decay_interval
    // is set, not varied): killed and stopped seeds, events seen by some, and
    // counts too large for a double to tell apart.
    // Each with the default baseline and with its last cell's.
    const std::vector<std::pair<std::string, std::uint64_t>> summaries = {
        {handWorkedStudy(), 1},
        {handWorkedStudy(4, 7), 7},
        {
        lines(studyHeader, {inCell(0, "50,10", okRow(1, {10, 5, 1, 20, 7, 400, std::nullopt})),
                            inCell(0, "50,10", failedRow(2, "killed by SIGKILL")),
                            inCell(0, "50,10", okRow(3, {12, 5, 2, 20, 7, 400, 500})),
                            inCell(1, "80,10", okRow(1, {11, 5, 1, 20, 7, std::nullopt, 300})),
                            inCell(1, "80,10", okRow(2, {50, 5, 2, 20, 7, 400, std::nullopt})),
                            inCell(1, "80,10", withField(okRow(3, {99, 99, 99, 99, 99, 1, 1}), 1, "stopped")),
                            inCell(2, "90,10", okRow(1, {1, 1, 1, 1, 9223372036854775808u, {}, {}})),
                            inCell(2, "90,10", okRow(3, {1, 1, 1, 1, 9223372036854775807u, {}, {}}))}),
         2},
    };
    // An empty baseline leaves the choice to the writers, and the last cell's number turns the
    // comparisons round. Both writers get the same one.
    for (const auto& [summary, lastCell] : summaries)
        for (const std::optional<std::uint64_t> baseline : {std::optional<std::uint64_t>(), std::optional(lastCell)})
        {
            const Comparison cells = compare(summary, baseline);
            const Comparison found = effects(summary, baseline);
            ASSERT_EQ(cells.error, "");
            ASSERT_EQ(found.error, "");
            // Has to hold before the rows are matched by index, and stops the test if it does not.
            ASSERT_EQ(found.rows.size(), cells.rows.size());
            for (std::size_t i = 0; i < cells.rows.size(); ++i)
            {
                // Copies, because the columns that name a row differ between the two files and are
                // changed or removed before the maps are compared.
                Fields cell = cells.rows[i], effect = found.rows[i];
                EXPECT_EQ(effect.at("parameter"), "hunger.interval");
                EXPECT_EQ(effect.at("value"), cell.at("hunger.interval"));
                // The baseline is named by its value instead of its cell.
                if (!cell.at("baseline").empty())
                    for (const Fields& row : cells.rows)
                        if (row.at("cell") == cell.at("baseline"))
                            cell["baseline"] = row.at("hunger.interval");
                // pheromone.decay_interval goes as well: it is set but does not vary, so it gets
                // no effect rows and has no counterpart in the other file.
                for (const char* column : {"cell", "hunger.interval", "pheromone.decay_interval"})
                    cell.erase(column);
                for (const char* column : {"parameter", "value"})
                    effect.erase(column);
                // What is left is compared as text, p_holm included. That column depends on how
                // many tests the whole file holds, so it would differ if one writer counted tests
                // that the other does not.
                EXPECT_EQ(effect, cell) << "row " << i << " of\n" << summary;
            }
        }
}

// Checks that effects are refused when no parameter takes two values, and that faults shared with
// the comparison come first. A summary without rows, or with a bad line, also has nothing that
// varies, yet it must be reported for its own fault.
TEST(MainEffects, SummariesWithoutEffectsAreRefused)
{
    const std::string ok = okRow(1, {10, 5, 1, 20, 7, 400, std::nullopt});
    // The expected text for unvaried summaries is taken from MainEffects::nothingVaried, so its
    // wording can change without touching these cases. The grid has cells 0 to 3, which makes 4
    // the first number that is not there.
    const struct
    {
        const char* what;
        std::string summary;
        std::optional<std::uint64_t> baseline;
        std::string message;
    } cases[] = {
        {"a plain experiment", lines(plainHeader, {ok}), std::nullopt, MainEffects::nothingVaried},
        {"parameters set, none varied",
         lines(studyHeader, {inCell(0, "50,10", ok), inCell(0, "50,10", okRow(2, {10, 5, 1, 20, 7, {}, {}}))}),
         std::nullopt, MainEffects::nothingVaried},
        {"no rows", studyHeader + "\n", std::nullopt, "the summary has no rows"},
        {"a baseline beyond the cells", grid2x2(), 4, "there is no cell 4"},
        {"a bad row", lines(studyHeader, {inCell(0, "50,10", ok), "x"}), std::nullopt,
         "line 3: not a summary row: 1 field where the header has 22"},
    };
    // As with the comparison, a refusal must leave the stream empty, so that no header or partial
    // result is written.
    for (const auto& c : cases)
    {
        std::ostringstream out;
        EXPECT_EQ(MainEffects::write(c.summary, c.baseline, {}, out).reason(), c.message) << c.what;
        EXPECT_EQ(out.str(), "") << c.what;
    }
    // An empty table has no varied parameters and gives an empty list instead of failing.
    EXPECT_EQ(MainEffects::varied(SummaryTable()), std::vector<std::string>());
}

/*
 * Turns a summary table into the rows of main effects. The write that takes text parses it and
 * hands on to the one that takes a table, which refuses unsuitable input, settles the baseline
 * cell and calls writeEffects. There rows are gathered into cells and each varied parameter's
 * cells into levels; valuesAt averages each seed over a level, and pairsOf matches the averages
 * with the baseline level's. Cells and levels only point into the table, which must stay unchanged
 * meanwhile, and finished lines wait in memory until the last p-value is known.
 */
#include "experiment/MainEffects.hpp"

#include "experiment/CellComparison.hpp"
#include "experiment/ComparisonFigures.hpp"

#include <locale>
#include <set>
#include <sstream>
#include <string_view>

namespace orvik
{
namespace
{
using Row = SummaryTable::Row;
using Figures = ComparisonFigures;
using Outcome = Figures::Outcome;

struct Cell
{
    // Borrowed from the first row met of the cell, and null until then.
    const std::vector<std::string>* values = nullptr;
    std::map<std::uint32_t, const Row*> seeds;
};

// One value of a parameter and the cells that have it.
struct Level
{
    std::string text;
    std::vector<const Cell*> cells;
};

// A seed's outcome at a level: its mean over the level's cells, and with
// one cell the value itself, which differs from another exactly however large.
struct SeedValue
{
    double mean = 0;
    std::optional<std::uint64_t> alone;
};

struct LevelValues
{
    Figures::Sample sample;
    // Keyed by seed so that pairsOf can match them; a seed without a value has no entry.
    std::map<std::uint32_t, SeedValue> seeds;
};

// A seed counts when it is ok in every cell of the level, and has a value
// when it has the outcome in each of them.
LevelValues valuesAt(const Level& level, const Outcome& outcome, const std::set<std::uint32_t>& seeds)
{
    LevelValues result;
    std::size_t reached = 0;
    for (std::uint32_t seed : seeds)
    {
        bool ok = true, sawEvent = true, hasValue = true;
        double sum = 0, shares = 0;
        std::uint64_t last = 0;
        for (const Cell* cell : level.cells)
        {
            // A seed with no row in the cell is dropped like a failed one, so that every mean is
            // over the same cells.
            const auto found = cell->seeds.find(seed);
            if (found == cell->seeds.end() || !found->second->ok())
            {
                ok = false;
                break;
            }
            const bool saw = outcome.reachedBy(*found->second);
            sawEvent = sawEvent && saw;
            // With the event in one of two cells, the seed adds 0.5 to the shares and nothing to
            // reached.
            shares += saw ? 1 : 0;
            if (const std::optional<std::uint64_t> value = outcome.of(*found->second))
            {
                sum += static_cast<double>(*value);
                last = *value;
            }
            else
                hasValue = false;
        }
        if (!ok)
            continue;
        const double cells = static_cast<double>(level.cells.size());
        ++result.sample.seeds;
        reached += sawEvent ? 1 : 0;
        result.sample.shares += shares / cells;
        if (hasValue)
        {
            // Values 10 and 13 in two cells give a mean of 11.5 and no whole value.
            const SeedValue value{sum / cells, level.cells.size() == 1 ? std::optional(last) : std::nullopt};
            result.seeds.emplace(seed, value);
            result.sample.values.push_back(value.mean);
            if (value.alone)
                result.sample.whole.push_back(*value.alone);
        }
    }
    if (outcome.kind != Figures::Kind::count)
        result.sample.reached = reached;
    return result;
}

// Whole values are subtracted as integers, the smaller from the larger: 3 less 5 would wrap round
// if taken directly, and converting first could lose a small difference between values above 2^53.
double difference(const SeedValue& a, const SeedValue& b)
{
    if (a.alone && b.alone)
        return *a.alone >= *b.alone ? static_cast<double>(*a.alone - *b.alone)
                                    : -static_cast<double>(*b.alone - *a.alone);
    return a.mean - b.mean;
}

// Only seeds with a value on both sides make a pair. The differences and baseline lists grow
// together, so an index means the same seed in both; whole differences are added only when each
// side is a single cell.
Figures::Pairs pairsOf(const LevelValues& level, const LevelValues& baseline)
{
    Figures::Pairs pairs;
    for (const auto& [seed, value] : level.seeds)
        if (const auto found = baseline.seeds.find(seed); found != baseline.seeds.end())
        {
            pairs.differences.push_back(difference(value, found->second));
            pairs.baseline.push_back(found->second.mean);
            if (value.alone && found->second.alone)
                pairs.wholeDifferences.push_back(Figures::Whole{*value.alone} - Figures::Whole{*found->second.alone});
        }
    return pairs;
}

// The levels of parameter `p`, in the order of their first cells.
std::vector<Level> levelsOf(const std::map<std::uint64_t, Cell>& cells, std::size_t p)
{
    std::vector<Level> levels;
    // A parameter may take thousands of values: each is found by name.
    std::map<std::string_view, std::size_t> index;
    for (const auto& [number, cell] : cells)
    {
        // The index's keys view this string in the table's row, which stays put; views of the
        // levels' own copies could dangle when the vector grows.
        const std::string& text = (*cell.values)[p];
        const auto [found, isNew] = index.try_emplace(text, levels.size());
        if (isNew)
            levels.push_back(Level{text, {}});
        levels[found->second].cells.push_back(&cell);
    }
    return levels;
}

void writeEffects(std::ostream& out, const SummaryTable& table, std::uint64_t baseline)
{
    // Ordered by number, which gives levelsOf its order of first cells; a map's nodes do not move,
    // so levels can hold pointers to them.
    std::map<std::uint64_t, Cell> cells;
    std::set<std::uint32_t> seeds;
    for (const Row& row : table.rows)
    {
        Cell& cell = cells[row.cell];
        if (!cell.values)
            cell.values = &row.values;
        cell.seeds.emplace(row.seed, &row);
        seeds.insert(row.seed);
    }
    const std::vector<std::string>& baselineValues = *cells.at(baseline).values;
    out << "parameter,value,outcome,seeds,reached,mean,sd,ci95_low,ci95_high,baseline,paired,diff_mean,"
           "diff_ci95_low,diff_ci95_high,p_value,p_holm,relative_diff,effect_dz,seeds_for_80pct_power\n";
    std::vector<Figures::Line> lines;
    for (std::size_t p = 0; p < table.parameters.size(); ++p)
    {
        const std::vector<Level> levels = levelsOf(cells, p);
        if (levels.size() < 2)
            continue;
        const std::string& baseText = baselineValues[p];
        const Level* base = nullptr;
        // Some level matches, because the baseline cell is itself among the grouped cells; values
        // are compared as text.
        for (const Level& level : levels)
            if (level.text == baseText)
                base = &level;
        // Worked out once per parameter, in the order of the outcomes, so that index o below finds
        // the same outcome.
        std::vector<LevelValues> baseValues;
        for (const Outcome& outcome : Figures::outcomes)
            baseValues.push_back(valuesAt(*base, outcome, seeds));
        for (const Level& level : levels)
            for (std::size_t o = 0; o < Figures::outcomes.size(); ++o)
            {
                const Outcome& outcome = Figures::outcomes[o];
                const LevelValues values = valuesAt(level, outcome, seeds);
                std::ostringstream text;
                text.imbue(std::locale::classic());
                text << table.parameters[p] << ',' << level.text << ',' << outcome.name;
                Figures::writeOwn(text, outcome, values.sample);
                Figures::Line line;
                if (&level == base)
                    text << ",,,,,";
                else
                    Figures::writePaired(text, outcome, baseText, pairsOf(values, baseValues[o]), line);
                line.text = text.str();
                lines.push_back(std::move(line));
            }
    }
    // The family is every p-value of this file, apart from the comparison's.
    Figures::writeLines(out, lines);
}
} // namespace

std::vector<std::string> MainEffects::varied(const SummaryTable& summary)
{
    std::vector<std::string> names;
    for (std::size_t p = 0; p < summary.parameters.size(); ++p)
    {
        std::set<std::string> values;
        // Two different values settle it, so the scan stops there; a row too short to have the
        // column is passed over.
        for (const Row& row : summary.rows)
            if (p < row.values.size() && values.insert(row.values[p]).second && values.size() == 2)
                break;
        if (values.size() >= 2)
            names.push_back(summary.parameters[p]);
    }
    return names;
}

Problem MainEffects::write(const std::string& summary, std::optional<std::uint64_t> baseline,
                           const std::map<std::string, double>& defaults, std::ostream& out)
{
    SummaryTable table;
    if (const SummaryTable::Fault wrong = table.readAgreeing(summary))
        return Problem::because(wrong.text);
    return write(table, baseline, defaults, out);
}

Problem MainEffects::write(const SummaryTable& table, std::optional<std::uint64_t> baseline,
                           const std::map<std::string, double>& defaults, std::ostream& out)
{
    if (const SummaryTable::Fault clash = table.clash())
        return Problem::because(clash.text);
    if (table.rows.empty())
        return Problem::because("the summary has no rows");
    if (varied(table).empty())
        return Problem::because(nothingVaried);
    if (table.hasDesignSeed)
        return Problem::because(designStudy);
    std::map<std::uint64_t, std::vector<std::string>> cells;
    for (const Row& row : table.rows)
        cells.emplace(row.cell, row.values);
    // Checked here because writeEffects looks the baseline up with at, which throws for a missing
    // cell.
    if (baseline && cells.count(*baseline) == 0)
        return Problem::because("there is no cell " + std::to_string(*baseline));
    // The default is worked out even when a baseline is given, as value_or's argument is evaluated
    // first.
    const std::uint64_t chosen = baseline.value_or(CellComparison::defaultBaseline(table.parameters, cells, defaults));
    // Counts without a thousands separator, whatever the caller's stream says.
    std::ostringstream text;
    text.imbue(std::locale::classic());
    // Built in full before out is touched, so an exception on the way leaves nothing half written.
    writeEffects(text, table, chosen);
    out << text.str();
    return {};
}
} // namespace orvik

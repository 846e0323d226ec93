#include "experiment/CellComparison.hpp"

#include "experiment/ComparisonFigures.hpp"
#include "experiment/SummaryTable.hpp"

#include <algorithm>
#include <locale>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

namespace orvik
{
namespace
{
using Row = SummaryTable::Row;

using Figures = ComparisonFigures;
using Kind = Figures::Kind;
using Compared = Figures::Outcome;
constexpr const auto& compared = Figures::outcomes;

// A cell's parameters, from its first row, and its rows by seed.
struct Cell
{
    std::vector<std::string_view> parameterText;
    std::map<std::uint32_t, const Row*> seeds;
};

struct Summary
{
    const SummaryTable& table;
    std::map<std::uint64_t, Cell> cells;
};

Summary cellsOf(const SummaryTable& table)
{
    Summary summary{table, {}};
    for (const Row& row : table.rows)
    {
        const auto [found, isNew] = summary.cells.try_emplace(row.cell);
        Cell& cell = found->second;
        if (isNew)
            cell.parameterText.assign(row.values.begin(), row.values.end());
        cell.seeds.emplace(row.seed, &row);
    }
    return summary;
}

// Equal as doubles or as floats: a float setting handed over as a double
// (0.1f) still equals the `0.1` a study wrote for it.
bool sameValue(double a, double b)
{
    return a == b || static_cast<float>(a) == static_cast<float>(b);
}

std::string chooseBaseline(const Summary& summary, std::optional<std::uint64_t> asked,
                           const std::map<std::string, double>& defaults, std::uint64_t& baseline)
{
    if (asked)
    {
        if (summary.cells.count(*asked) == 0)
            return "there is no cell " + std::to_string(*asked);
        baseline = *asked;
        return {};
    }
    std::map<std::uint64_t, std::vector<std::string>> values;
    for (const auto& [number, cell] : summary.cells)
        values.emplace(number, std::vector<std::string>(cell.parameterText.begin(), cell.parameterText.end()));
    baseline = CellComparison::defaultBaseline(summary.table.parameters, values, defaults);
    return {};
}

// The value of an outcome for each ok seed of the cell that has one.
std::map<std::uint32_t, std::uint64_t> valuesOf(const Cell& cell, const Compared& outcome)
{
    std::map<std::uint32_t, std::uint64_t> values;
    for (const auto& [seed, row] : cell.seeds)
        if (const std::optional<std::uint64_t> value = outcome.of(*row))
            values.emplace(seed, *value);
    return values;
}

std::size_t reachedIn(const Cell& cell, const Compared& outcome)
{
    return static_cast<std::size_t>(std::count_if(cell.seeds.begin(), cell.seeds.end(), [&](const auto& seed) {
        return outcome.reachedBy(*seed.second);
    }));
}

// Exact for any two counts less than 2^53 apart, however large they are.
double difference(std::uint64_t a, std::uint64_t b)
{
    return a >= b ? static_cast<double>(a - b) : -static_cast<double>(b - a);
}

// The differences over the seeds both cells have, and the baseline's values on them.
using Pairs = Figures::Pairs;

Pairs pairsOf(const std::map<std::uint32_t, std::uint64_t>& cell,
              const std::map<std::uint32_t, std::uint64_t>& baseline)
{
    Pairs result;
    for (const auto& [seed, value] : cell)
    {
        const auto found = baseline.find(seed);
        if (found != baseline.end())
        {
            result.differences.push_back(difference(value, found->second));
            result.baseline.push_back(static_cast<double>(found->second));
            result.wholeDifferences.push_back(Figures::Whole{value} - Figures::Whole{found->second});
        }
    }
    return result;
}

using Line = Figures::Line;

Line outcomeLine(std::uint64_t number, const Cell& cell, const Compared& outcome, std::uint64_t baseline,
                 const Cell& baselineCell)
{
    Figures::Sample own;
    own.seeds = static_cast<std::size_t>(
        std::count_if(cell.seeds.begin(), cell.seeds.end(), [](const auto& seed) { return seed.second->ok(); }));
    const std::map<std::uint32_t, std::uint64_t> values = valuesOf(cell, outcome);
    for (const auto& [seed, value] : values)
    {
        own.values.push_back(static_cast<double>(value));
        own.whole.push_back(value);
    }
    if (outcome.kind != Kind::count)
        own.reached = reachedIn(cell, outcome);
    own.shares = static_cast<double>(reachedIn(cell, outcome));
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << number;
    for (std::string_view text : cell.parameterText)
        out << ',' << text;
    out << ',' << outcome.name;
    Figures::writeOwn(out, outcome, own);
    Line line;
    if (number == baseline)
        out << ",,,,,";
    else
        Figures::writePaired(out, outcome, std::to_string(baseline), pairsOf(values, valuesOf(baselineCell, outcome)),
                             line);
    line.text = out.str();
    return line;
}

void writeComparison(std::ostream& out, const Summary& summary, std::uint64_t baseline)
{
    out << "cell";
    for (const std::string& name : summary.table.parameters)
        out << ',' << name;
    out << ",outcome,seeds,reached,mean,sd,ci95_low,ci95_high,baseline,paired,diff_mean,diff_ci95_low,"
           "diff_ci95_high,p_value,p_holm,relative_diff,effect_dz,seeds_for_80pct_power\n";
    const Cell& baselineCell = summary.cells.at(baseline);
    std::vector<Line> lines;
    for (const auto& [number, cell] : summary.cells)
        for (const Compared& outcome : compared)
            lines.push_back(outcomeLine(number, cell, outcome, baseline, baselineCell));
    // The family is every p-value of the file.
    Figures::writeLines(out, lines);
}
} // namespace

std::uint64_t CellComparison::defaultBaseline(const std::vector<std::string>& columns,
                                              const std::map<std::uint64_t, std::vector<std::string>>& cells,
                                              const std::map<std::string, double>& defaults)
{
    for (const auto& [number, values] : cells)
    {
        bool atDefaults = true;
        for (std::size_t p = 0; p < values.size() && atDefaults; ++p)
        {
            double value = 0;
            SummaryTable::parseDecimal(values[p], value);
            const auto found = p < columns.size() ? defaults.find(columns[p]) : defaults.end();
            atDefaults = found != defaults.end() && sameValue(value, found->second);
        }
        if (atDefaults)
            return number;
    }
    return cells.empty() ? 0 : cells.begin()->first;
}

Problem CellComparison::write(const std::string& summary, std::optional<std::uint64_t> baseline,
                              const std::map<std::string, double>& defaults, std::ostream& out)
{
    SummaryTable table;
    if (const SummaryTable::Fault wrong = table.readAgreeing(summary))
        return Problem::because(wrong.text);
    return writeChecked(table, baseline, defaults, out);
}

Problem CellComparison::write(const SummaryTable& table, std::optional<std::uint64_t> baseline,
                              const std::map<std::string, double>& defaults, std::ostream& out)
{
    if (const SummaryTable::Fault clash = table.clash())
        return Problem::because(clash.text);
    return writeChecked(table, baseline, defaults, out);
}

Problem CellComparison::writeChecked(const SummaryTable& table, std::optional<std::uint64_t> baseline,
                                  const std::map<std::string, double>& defaults, std::ostream& out)
{
    if (table.rows.empty())
        return Problem::because("the summary has no rows");
    const Summary parsed = cellsOf(table);
    std::uint64_t chosen = 0;
    if (const std::string wrong = chooseBaseline(parsed, baseline, defaults, chosen); !wrong.empty())
        return Problem::because(wrong);
    // Counts without a thousands separator, whatever the caller's stream says.
    std::ostringstream text;
    text.imbue(std::locale::classic());
    writeComparison(text, parsed, chosen);
    out << text.str();
    return {};
}
} // namespace orvik

#include "experiment/CellComparison.hpp"

#include "experiment/ComparisonStatistics.hpp"
#include "experiment/SummaryTable.hpp"

#include <boost/math/distributions/students_t.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <iomanip>
#include <limits>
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
using Statistics = ComparisonStatistics;

// How a row of the comparison takes its outcome from the summary's figure.
enum class Kind
{
    count,      // the figure of every ok seed
    conditional, // a tick, over the seeds that saw the event
    reached,    // 1 when the seed saw the event by its last checkpoint, else 0
    restricted  // the event's tick, or the run's ticks when it did not happen
};

struct Compared
{
    const char* name;
    std::size_t outcome; // in SummaryTable::outcomes
    Kind kind;
};

// Rows follow this order in each cell; the ones added later come last, so
// that a reader of the first seven rows still finds them where they were.
constexpr std::array<Compared, 11> compared{{{"peak_live", 0, Kind::count},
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

struct Estimate
{
    std::optional<double> mean, sd, low, high;
};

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

Estimate estimate(const std::vector<double>& values)
{
    Estimate result;
    const std::size_t n = values.size();
    if (n == 0)
        return result;
    double sum = 0;
    for (double value : values)
        sum += value;
    const double mean = sum / static_cast<double>(n);
    result.mean = mean;
    if (n == 1)
        return result;
    double squares = 0;
    for (double value : values)
        squares += (value - mean) * (value - mean);
    const double sd = std::sqrt(squares / static_cast<double>(n - 1));
    // In double throughout: the default promotion to long double sets up
    // long double tables when the program starts, and those overflow where
    // long double is no wider than double (valgrind, which the
    // instruction counts are taken under, is such a place).
    using InDouble = boost::math::policies::policy<boost::math::policies::promote_double<false>>;
    const boost::math::students_t_distribution<double, InDouble> t(static_cast<double>(n - 1));
    const double half = boost::math::quantile(t, 0.975) * sd / std::sqrt(static_cast<double>(n));
    result.sd = sd;
    result.low = mean - half;
    result.high = mean + half;
    return result;
}

// The value of an outcome for each ok seed of the cell that has one.
std::map<std::uint32_t, std::uint64_t> valuesOf(const Cell& cell, const Compared& outcome)
{
    std::map<std::uint32_t, std::uint64_t> values;
    for (const auto& [seed, row] : cell.seeds)
    {
        if (!row->ok())
            continue;
        const std::optional<std::uint64_t>& figure = row->figures[outcome.outcome];
        switch (outcome.kind)
        {
        case Kind::count:
        case Kind::conditional:
            if (figure)
                values.emplace(seed, *figure);
            break;
        case Kind::reached:
            values.emplace(seed, figure ? 1 : 0);
            break;
        case Kind::restricted:
            values.emplace(seed, figure.value_or(row->ticks));
            break;
        }
    }
    return values;
}

std::size_t reachedIn(const Cell& cell, const Compared& outcome)
{
    return static_cast<std::size_t>(std::count_if(cell.seeds.begin(), cell.seeds.end(), [&](const auto& seed) {
        return seed.second->ok() && seed.second->figures[outcome.outcome];
    }));
}

// Exact for any two counts less than 2^53 apart, however large they are.
double difference(std::uint64_t a, std::uint64_t b)
{
    return a >= b ? static_cast<double>(a - b) : -static_cast<double>(b - a);
}

// The differences over the seeds both cells have, and the baseline's values on them.
struct Pairs
{
    std::vector<double> differences;
    std::vector<double> baseline;
};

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
        }
    }
    return result;
}

double meanOf(const std::vector<double>& values)
{
    double sum = 0;
    for (double value : values)
        sum += value;
    return sum / static_cast<double>(values.size());
}

void writeFigure(std::ostream& out, std::optional<double> value, int decimals = 3)
{
    out << ',';
    if (!value)
        return;
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << std::fixed << std::setprecision(decimals) << *value;
    // A difference of -0.0004 is no difference: no sign.
    const std::string shown = text.str();
    out << (shown.find_first_not_of("-0.") == std::string::npos && shown.front() == '-' ? shown.substr(1) : shown);
}

// Counts, and differences of two counts, summed without overflow: a
// summary's counts are of 64 bits and a cell has at most 2^32 seeds.
__extension__ typedef __int128 Wide;
__extension__ typedef unsigned __int128 WideCount;

std::string wholeText(WideCount value)
{
    std::string digits;
    do
    {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
        value /= 10;
    } while (value != 0);
    return digits;
}

// The mean of `values` as writeFigure writes `mean`, their mean in double.
// Up to 2^53 the double is exact enough for three decimals, and its text is
// kept; beyond, a double no longer holds every count (the mean of counts of
// 2^64 - 1 would be written as 2^64), so the mean is taken from the values
// themselves, rounded half to even as the double's text is.
void writeMean(std::ostream& out, const std::vector<Wide>& values, std::optional<double> mean)
{
    constexpr Wide exactInDouble = Wide{1} << 53;
    Wide sum = 0;
    bool exact = true;
    for (const Wide value : values)
    {
        sum += value;
        exact = exact && value <= exactInDouble && -value <= exactInDouble && sum <= exactInDouble &&
                -sum <= exactInDouble;
    }
    if (!mean || exact)
        return writeFigure(out, mean);
    const auto count = static_cast<WideCount>(values.size());
    const auto size = static_cast<WideCount>(sum < 0 ? -sum : sum);
    WideCount whole = size / count;
    const WideCount thousandths = size % count * 1000;
    WideCount fraction = thousandths / count;
    const WideCount rest = thousandths % count * 2;
    if (rest > count || (rest == count && fraction % 2 == 1))
        ++fraction;
    if (fraction == 1000)
    {
        ++whole;
        fraction = 0;
    }
    const std::string decimals = wholeText(fraction + 1000).substr(1);
    out << ',' << (sum < 0 && (whole != 0 || fraction != 0) ? "-" : "") << wholeText(whole) << '.' << decimals;
}

// A row but for its p-values' adjustment, which needs the whole file's.
struct Line
{
    std::string text; // up to diff_ci95_high
    std::optional<double> p;
    std::optional<double> relative, dz;
};

Line outcomeLine(std::uint64_t number, const Cell& cell, const Compared& outcome, std::uint64_t baseline,
                 const Cell& baselineCell)
{
    const std::size_t seeds = static_cast<std::size_t>(
        std::count_if(cell.seeds.begin(), cell.seeds.end(), [](const auto& seed) { return seed.second->ok(); }));
    const std::map<std::uint32_t, std::uint64_t> values = valuesOf(cell, outcome);
    std::vector<double> plain;
    for (const auto& [seed, value] : values)
        plain.push_back(static_cast<double>(value));
    const bool share = outcome.kind == Kind::reached;
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << number;
    for (std::string_view text : cell.parameterText)
        out << ',' << text;
    out << ',' << outcome.name << ',' << seeds << ',';
    if (outcome.kind != Kind::count)
        out << reachedIn(cell, outcome);
    const Estimate own = estimate(plain);
    std::vector<Wide> counts;
    for (const auto& [seed, value] : values)
        counts.push_back(value);
    writeMean(out, counts, own.mean);
    if (share)
    {
        // A share has the Wilson interval, which stays within 0 and 1; its sd would say nothing more.
        const std::optional<Statistics::Interval> wilson = Statistics::wilson(reachedIn(cell, outcome), seeds);
        writeFigure(out, std::nullopt);
        writeFigure(out, wilson ? std::optional<double>(wilson->low) : std::nullopt);
        writeFigure(out, wilson ? std::optional<double>(wilson->high) : std::nullopt);
    }
    else
    {
        writeFigure(out, own.sd);
        writeFigure(out, own.low);
        writeFigure(out, own.high);
    }
    Line line;
    if (number == baseline)
    {
        out << ",,,,,";
        line.text = out.str();
        return line;
    }
    const std::map<std::uint32_t, std::uint64_t> baselineValues = valuesOf(baselineCell, outcome);
    const Pairs pairs = pairsOf(values, baselineValues);
    const Estimate difference = estimate(pairs.differences);
    out << ',' << baseline << ',' << pairs.differences.size();
    std::vector<Wide> differences;
    for (const auto& [seed, value] : values)
        if (const auto found = baselineValues.find(seed); found != baselineValues.end())
            differences.push_back(Wide{value} - Wide{found->second});
    writeMean(out, differences, difference.mean);
    if (share)
    {
        out << ",,";
        if (!pairs.differences.empty())
        {
            const auto onlyIn = [&](double sign) {
                return static_cast<std::size_t>(
                    std::count(pairs.differences.begin(), pairs.differences.end(), sign));
            };
            line.p = Statistics::mcnemarExact(onlyIn(1), onlyIn(-1));
        }
    }
    else
    {
        writeFigure(out, difference.low);
        writeFigure(out, difference.high);
        line.p = Statistics::pairedT(pairs.differences);
        line.dz = Statistics::effectDz(pairs.differences);
    }
    if (!pairs.differences.empty())
        if (const double base = meanOf(pairs.baseline); base != 0)
            line.relative = *difference.mean / base;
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
    std::vector<std::optional<double>> p;
    for (const Line& line : lines)
        p.push_back(line.p);
    const std::vector<std::optional<double>> adjusted = Statistics::holm(p);
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        const Line& line = lines[i];
        out << line.text;
        writeFigure(out, line.p, 6);
        writeFigure(out, adjusted[i], 6);
        writeFigure(out, line.relative);
        writeFigure(out, line.dz);
        out << ',';
        if (const std::optional<std::uint64_t> seeds = Statistics::seedsFor80Power(line.dz))
            out << *seeds;
        out << '\n';
    }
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
    const SummaryTable::Fault wrong = table.read(summary);
    // The rows before a fault come before it: the first in line order is told.
    if (const SummaryTable::Fault clash = table.clash())
        return Problem::because(clash.text);
    if (wrong)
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

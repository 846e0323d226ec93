/*
 * Turns the text of an experiment summary into rows and checks that the rows can belong to one
 * experiment. `read` takes the text line by line: the first line fixes the columns through
 * `readHeader`, and each later line goes through `readRow`, which hands the opening cell columns
 * to `readCell` and the rest to `readRun`. Reading stops at the first fault, but the rows before
 * it stay in the table, and `readAgreeing` relies on this to compare them with `clash`. `add` and
 * `summaryOf` convert between rows and `SeedSummary` without going through text.
 */
#include "experiment/SummaryTable.hpp"

#include "common/DecimalNumber.hpp"
#include "common/ParameterTable.hpp"
#include "experiment/ParameterGrid.hpp"
#include "output/TerminalText.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>

namespace orvik
{
namespace
{
using Fault = SummaryTable::Fault;
using Row = SummaryTable::Row;
// Has to equal the number of fields in `SeedSummary::csvHeader()`: the header is matched against
// that text, while rows are measured and indexed with this constant.
constexpr std::size_t plainColumns = 19;
// Positions count from the seed column, not from the start of the line. In a table with cells,
// `readRow` first skips the cell, design seed and parameter columns.
constexpr std::size_t seedColumn = 0, statusColumn = 1, ticksColumn = 7, everyColumn = 8, imagesColumn = 9,
                      versionColumn = 10;
constexpr std::size_t hillRowColumn = 2, hillColumnColumn = 3, pilesColumn = 4, initialFoodColumn = 5,
                      initialAntsColumn = 6, peakTickColumn = 12;
// Longest parameter value or version accepted, in characters.
constexpr std::size_t longestValue = 32;

Fault fault(Fault::Kind kind, std::size_t line, std::string text)
{
    return {kind, line, std::move(text)};
}


// Decimal digits only, within T, without the leading zeros the program never writes.
template <typename T>
bool parseWhole(std::string_view text, T& value)
{
    // The upper bound is T's own maximum, so the cast below loses nothing: 4294967296 is refused
    // for a 32-bit T instead of wrapping to 0. On refusal `value` keeps what it had.
    const std::optional<std::uint64_t> parsed =
        DecimalNumber::parse(text, 0, std::numeric_limits<T>::max(), DecimalNumber::Zeros::refused);
    if (!parsed)
        return false;
    value = static_cast<T>(*parsed);
    return true;
}

// Checks the shape of a name alone; whether the program has such a parameter is looked up later in
// `readHeader`.
bool isParameterName(std::string_view name)
{
    return !name.empty() &&
           name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_.") ==
               std::string_view::npos;
}

// Whether `line` is the header of a summary written before the version
// column: its rows may hold other ticks.
bool isEarlierHeader(std::string_view line)
{
    // Builds the old header by removing the version column from today's, then compares it with the
    // end of the line, so that any cell or parameter columns in front do not matter. A change to
    // the other columns of `csvHeader()` therefore changes which headers count as earlier ones.
    std::vector<std::string_view> earlier = SeedSummary::fieldsOf(SeedSummary::csvHeader());
    earlier.erase(earlier.begin() + static_cast<std::ptrdiff_t>(versionColumn));
    const std::vector<std::string_view> names = SeedSummary::fieldsOf(line);
    return names.size() >= earlier.size() &&
           std::equal(earlier.begin(), earlier.end(), names.end() - static_cast<std::ptrdiff_t>(earlier.size()));
}

// Returns an empty string when `line` is a header, or the reason it is not. The special cases, an
// earlier header and CR LF line ends, come before the general refusal because they would otherwise
// get its vaguer message.
std::string readHeader(std::string_view line, SummaryTable& table)
{
    const std::vector<std::string_view> plain = SeedSummary::fieldsOf(SeedSummary::csvHeader());
    const std::vector<std::string_view> names = SeedSummary::fieldsOf(line);
    if (names == plain)
        return {};
    const std::string notSummary = "not an experiment summary: ";
    if (isEarlierHeader(line))
        return notSummary + "its header has no version column (it was written by an earlier version)";
    if (!line.empty() && line.back() == '\r')
        return notSummary + "its lines end in CR LF, a summary's in LF alone";
    // A grid's header is `cell`, perhaps `design_seed`, at least one parameter and then the plain
    // columns, so it is matched from both ends. With 19 plain columns it needs 21 names or more.
    if (names.size() <= plain.size() + 1 || names.front() != "cell" ||
        !std::equal(plain.begin(), plain.end(), names.end() - static_cast<std::ptrdiff_t>(plain.size())))
        return notSummary + "its first line is not a summary's header";
    // A design's seed is no parameter: it follows the cell.
    const std::size_t first = names[1] == "design_seed" ? 2 : 1;
    // Checked again because `design_seed` may have taken the place of the one parameter:
    // `cell,design_seed` and 19 plain columns make 21 names, which pass the test above but leave
    // no parameter.
    if (names.size() <= plain.size() + first)
        return notSummary + "its first line is not a summary's header";
    // With 23 names, 19 of them plain, and a design seed, this gives 23 - 19 - 2 = 2 parameters,
    // in columns 2 and 3.
    const std::size_t count = names.size() - plain.size() - first;
    for (std::size_t column = first; column < first + count; ++column)
    {
        if (!isParameterName(names[column]))
            return notSummary + "its header's column " + std::to_string(column + 1) + ", " + TerminalText::field(names[column]) +
                   ", is not a parameter's name";
        // Counts over the whole header, so a parameter named like a plain column, or like `cell`,
        // is refused as well as one given twice.
        if (std::count(names.begin(), names.end(), names[column]) > 1)
            return notSummary + "its header has " + TerminalText::field(names[column]) + " twice";
    }
    // Only this program's parameters: a summary of another grid is no part of this one.
    for (std::size_t column = first; column < first + count; ++column)
        if (!ParameterTable::find(std::string(names[column])))
            return notSummary + "its header's column " + std::to_string(column + 1) + ", " + TerminalText::field(names[column]) +
                   ", is not a parameter's name";
    // The table's columns are set only after every check has passed; `readRow` takes the field
    // count of all later lines from them.
    table.hasCells = true;
    table.hasDesignSeed = first == 2;
    table.parameters.assign(names.begin() + static_cast<std::ptrdiff_t>(first),
                            names.begin() + static_cast<std::ptrdiff_t>(first + count));
    return {};
}

// The cell and the parameters' values that open a row of a table with cells.
std::string readCell(const std::vector<std::string_view>& fields, const SummaryTable& table, Row& row)
{
    if (!table.hasCells)
        return {};
    // `fields` is indexed without a check here and below: `readRow` has already compared its size
    // with the header's.
    if (!parseWhole(fields[0], row.cell))
        return "cell " + TerminalText::field(fields[0]) + " is not a whole number";
    const std::size_t first = table.hasDesignSeed ? 2 : 1;
    if (table.hasDesignSeed)
    {
        // The number is parsed only to check it. The text is what the row keeps, so an empty
        // design seed is accepted and stays distinct from 0.
        std::uint64_t seed = 0;
        if (!fields[1].empty() && !parseWhole(fields[1], seed))
            return "design_seed " + TerminalText::field(fields[1]) + " is not a seed";
        row.designSeed = std::string(fields[1]);
    }
    for (std::size_t p = 0; p < table.parameters.size(); ++p)
    {
        const std::string_view text = fields[p + first];
        // Parsed for its form alone; the row keeps the text. Values are later compared as text, so
        // 0.5 and 0.50 in the same cell count as different.
        double value = 0;
        if (text.size() > longestValue || !SummaryTable::parseDecimal(text, value))
            return table.parameters[p] + " " + TerminalText::field(text) + " is not a decimal number";
        row.values.emplace_back(text);
    }
    return {};
}

// Reads the plain columns, `fields` pointing at the seed column with `plainColumns` fields behind
// it. Returns an empty string or the reason for a refusal.
std::string readRun(const std::string_view* fields, Row& row)
{
    const std::vector<std::string_view> names = SeedSummary::fieldsOf(SeedSummary::csvHeader());
    if (!parseWhole(fields[seedColumn], row.seed))
        return "seed " + TerminalText::field(fields[seedColumn]) + " is not a seed";
    if (fields[statusColumn].empty())
        return "its status is empty";
    // A fingerprint is exactly eight lower-case hexadecimal digits; upper case is refused, since
    // rows are compared by this text.
    const std::string_view images = fields[imagesColumn];
    if (images.size() != 8 || images.find_first_not_of("0123456789abcdef") != std::string_view::npos)
        return "images " + TerminalText::field(images) + " is not a fingerprint";
    const std::string_view version = fields[versionColumn];
    if (version.empty() || version.size() > longestValue ||
        version.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-+_") !=
            std::string_view::npos)
        return "version " + TerminalText::field(version) + " is not a version";
    // One slot per plain column, so the column constants index it directly. A slot left empty
    // means that the field was empty or is not a count, as for images and version.
    std::array<std::optional<std::uint64_t>, plainColumns> counts;
    for (std::size_t column = statusColumn + 1; column < plainColumns; ++column)
    {
        // Ticks and interval are not skipped when empty, so they go through `parseWhole` like any
        // other count. The dereferences of their slots after the loop depend on this.
        const bool required = column == ticksColumn || column == everyColumn;
        if (column == imagesColumn || column == versionColumn || (!required && fields[column].empty()))
            continue;
        // `emplace()` puts a 0 in the slot and gives a reference to it, which `parseWhole` then
        // overwrites.
        if (!parseWhole(fields[column], counts[column].emplace()))
            return std::string(names[column]) + " " + TerminalText::field(fields[column]) + " is not a count";
    }
    row.status = std::string(fields[statusColumn]);
    row.images = std::string(images);
    row.version = std::string(version);
    row.ticks = *counts[ticksColumn];
    row.every = *counts[everyColumn];
    row.piles = counts[pilesColumn];
    row.initialFood = counts[initialFoodColumn];
    row.initialAnts = counts[initialAntsColumn];
    row.hillRow = counts[hillRowColumn];
    row.hillColumn = counts[hillColumnColumn];
    row.peakTick = counts[peakTickColumn];
    for (std::size_t k = 0; k < SummaryTable::outcomes.size(); ++k)
    {
        // An outcome marked `tick` may be empty even in an ok row, because it is the tick of an
        // event that need not have happened. The other outcomes may be empty only in a row that is
        // not ok.
        row.figures[k] = counts[SummaryTable::outcomes[k].column];
        if (row.ok() && !row.figures[k] && !SummaryTable::outcomes[k].tick)
            return std::string("an ok row without ") + SummaryTable::outcomes[k].name;
    }
    return {};
}

// A count as a run's field of type T holds it: none when it does not fit.
template <typename T>
std::optional<T> narrowed(std::optional<std::uint64_t> count)
{
    if (!count || *count > std::numeric_limits<T>::max())
        return std::nullopt;
    return static_cast<T>(*count);
}

// Appends the row to `table` only when the whole line is accepted, so a refused line leaves no
// partial row.
Fault readRow(std::string_view line, std::size_t number, SummaryTable& table)
{
    const std::vector<std::string_view> fields = SeedSummary::fieldsOf(line);
    const std::string where = "line " + std::to_string(number) + ": ";
    // With a design seed and two parameters the offset is 1 + 1 + 2 = 4 and a row has 4 + 19 = 23
    // fields; without cells it is 0 and 19.
    const std::size_t offset =
        table.hasCells ? 1 + (table.hasDesignSeed ? 1 : 0) + table.parameters.size() : 0;
    const std::size_t expected = offset + plainColumns;
    const auto refused = [&](const std::string& why) {
        return fault(Fault::Kind::row, number, where + "not a summary row: " + why);
    };
    // Must come before `readCell` and `readRun`, which index the fields without checking how many
    // there are.
    if (fields.size() != expected)
        return refused(std::to_string(fields.size()) + (fields.size() == 1 ? " field" : " fields") +
                       " where the header has " + std::to_string(expected));
    Row row;
    row.line = number;
    // A view into the text given to `read`, which has to outlive the row.
    row.text = line;
    std::string wrong = readCell(fields, table, row);
    if (wrong.empty())
        wrong = readRun(fields.data() + offset, row);
    if (!wrong.empty())
        return refused(wrong);
    // Has its own kind, apart from a malformed row, because the line is well formed and only its
    // cell number is too high; `SummaryMerge::merge` words the two differently.
    if (row.cell >= ParameterGrid::maxCells)
        return fault(Fault::Kind::cellBeyondGrid, number,
                     where + "cell " + std::to_string(row.cell) + " is beyond any grid");
    table.rows.push_back(std::move(row));
    return {};
}
} // namespace

// Names given for a table without cells are dropped, so `parameters` is empty whenever `cells` is
// false.
SummaryTable::SummaryTable(bool cells, std::vector<std::string> names)
    : hasCells(cells), parameters(cells ? std::move(names) : std::vector<std::string>())
{
}

// Accepts an optional minus, digits, and perhaps a point with digits after it: -1.5 and 3 pass,
// while .5, 5., +1, 1e3 and inf do not.
bool SummaryTable::parseDecimal(std::string_view text, double& value)
{
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '-')
        digits.remove_prefix(1);
    const std::size_t point = digits.find('.');
    const std::string_view whole = digits.substr(0, point);
    // A number without a point gets "0" as its fraction so that it passes the digit test; with a
    // point, the text after it must not be empty. In 1.2.3 the fraction is 2.3, which fails.
    const std::string_view fraction = point == std::string_view::npos ? "0" : digits.substr(point + 1);
    auto isDigits = [](std::string_view run) {
        return !run.empty() && run.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (!isDigits(whole) || !isDigits(fraction))
        return false;
    const char* end = text.data() + text.size();
    // Converts the original text, sign included. The digit test has to come first, because
    // `from_chars` by itself also takes forms such as inf, nan and 5.; what is left to fail here
    // is a number out of double's range.
    const std::from_chars_result result = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(value);
}

Fault SummaryTable::readAgreeing(std::string_view text)
{
    // Rows read before a fault stay in the table, and they stand on earlier lines than the fault.
    // A clash among them is therefore returned first, and the reading fault only when they agree.
    const Fault wrong = read(text);
    if (const Fault disagreeing = clash())
        return disagreeing;
    return wrong;
}

// Line numbers start at 1 with the header. A header with no rows after it is accepted; text
// without any line is not.
Fault SummaryTable::read(std::string_view text)
{
    hasCells = false;
    parameters.clear();
    rows.clear();
    if (text.empty())
        return fault(Fault::Kind::empty, 0, "the summary is empty");
    for (std::size_t number = 1; !text.empty(); ++number)
    {
        const std::size_t end = text.find('\n');
        const std::string where = "line " + std::to_string(number);
        // `find` gives npos when no newline is left, so the minimum is the length of the line or
        // of the remaining text. Testing this before the missing newline reports an overlong last
        // line as too long, not as cut short.
        if (std::min(end, text.size()) > longestLine)
            return fault(Fault::Kind::tooLong, number, where + ": longer than any summary line");
        if (end == std::string_view::npos)
            return fault(Fault::Kind::cutShort, number, where + " ends without a newline: is the summary cut short?");
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        if (number == 1)
        {
            // `readHeader` returns only words, so the line is tested once more to choose the kind,
            // which `SummaryMerge` uses to pick its own message.
            if (std::string wrong = readHeader(line, *this); !wrong.empty())
                return fault(isEarlierHeader(line) ? Fault::Kind::earlierVersion : Fault::Kind::header, 1,
                             std::move(wrong));
        }
        else if (Fault wrong = readRow(line, number, *this))
            return wrong;
    }
    return {};
}

void SummaryTable::add(const SeedSummary& summary)
{
    Row row;
    row.line = rows.size() + 2;
    row.cell = summary.cell.value_or(0);
    row.values = summary.parameterValues;
    row.designSeed = summary.designSeed.value_or(std::string());
    row.seed = summary.seed;
    row.status = summary.status;
    row.ticks = summary.ticks;
    row.every = summary.every;
    row.images = summary.images;
    row.version = summary.version;
    row.piles = summary.piles;
    row.initialFood = summary.initialFood;
    row.initialAnts = summary.initialAnts;
    // The order must be that of `outcomes`, which `readRun` fills by and `summaryOf` reads back by
    // index.
    row.figures = {summary.peakLive,   summary.born,        summary.meals,      summary.finalLive,
                   summary.finalStore, summary.foodGoneTick, summary.extinctTick};
    rows.push_back(std::move(row));
}

// Returns the first row, in table order, that cannot stand beside the earlier ones. Within a cell
// the parameter values must agree and no seed may repeat; across the table, ticks, interval,
// design seed, images and version must match the first row's. An empty table has no clash.
Fault SummaryTable::clash() const
{
    struct Cell
    {
        // Points into `rows`, which does not change while this const method runs.
        const Row* first;
        std::map<std::uint32_t, std::size_t> seedLines;
    };
    std::map<std::uint64_t, Cell> cells;
    for (const Row& row : rows)
    {
        const std::string where = "line " + std::to_string(row.line) + ": ";
        const auto refused = [&](const std::string& why) { return fault(Fault::Kind::clash, row.line, where + why); };
        // Inserts only for the first row of a cell; later rows get the existing entry, whose
        // `first` is the row they are compared with.
        Cell& cell = cells.try_emplace(row.cell, Cell{&row, {}}).first->second;
        for (std::size_t p = 0; p < row.values.size() && p < cell.first->values.size(); ++p)
            if (row.values[p] != cell.first->values[p])
                return refused("cell " + std::to_string(row.cell) + " has " + parameters[p] + " " +
                               TerminalText::field(row.values[p]) + " where line " + std::to_string(cell.first->line) + " has " +
                               TerminalText::field(cell.first->values[p]));
        const auto [seed, isNew] = cell.seedLines.try_emplace(row.seed, row.line);
        if (!isNew)
            return refused("seed " + std::to_string(row.seed) + " is twice in cell " + std::to_string(row.cell) +
                           " (also on line " + std::to_string(seed->second) + ")");
        // Comparing with one row is enough: rows that all equal the first also equal each other.
        const Row& run = rows.front();
        if (row.ticks != run.ticks || row.every != run.every)
            return refused("seed " + std::to_string(row.seed) + " ran for " + std::to_string(row.ticks) +
                           " ticks every " + std::to_string(row.every) + ", line " + std::to_string(run.line) +
                           " for " + std::to_string(run.ticks) + " ticks every " + std::to_string(run.every));
        if (row.designSeed != run.designSeed)
            return refused("seed " + std::to_string(row.seed) + " ran in the design of seed " +
                           TerminalText::field(row.designSeed) + ", line " + std::to_string(run.line) + " in that of " +
                           TerminalText::field(run.designSeed));
        // Ticks depend on the images' sizes: such rows are not one experiment.
        if (row.images != run.images)
            return refused("seed " + std::to_string(row.seed) + " ran with images " + TerminalText::field(row.images) + ", line " +
                           std::to_string(run.line) + " with images " + TerminalText::field(run.images));
        // Other code can give other ticks, as other images can.
        if (row.version != run.version)
            return refused("seed " + std::to_string(row.seed) + " was written by version " + TerminalText::field(row.version) +
                           ", line " + std::to_string(run.line) + " by version " + TerminalText::field(run.version));
    }
    return {};
}

// Columns the table does not have stay unset in the summary, so a plain row gets no cell instead
// of cell 0.
SeedSummary SummaryTable::summaryOf(const Row& row) const
{
    SeedSummary summary;
    if (hasCells)
    {
        summary.cell = row.cell;
        summary.parameterValues = row.values;
    }
    if (hasDesignSeed)
        summary.designSeed = row.designSeed;
    summary.seed = row.seed;
    summary.status = row.status;
    summary.hillRow = narrowed<std::uint32_t>(row.hillRow);
    summary.hillColumn = narrowed<std::uint32_t>(row.hillColumn);
    summary.piles = row.piles;
    summary.initialFood = row.initialFood;
    summary.initialAnts = row.initialAnts;
    // These two have no empty state here, so a count above 4294967295 becomes 0, where the
    // optional fields become none.
    summary.ticks = narrowed<std::uint32_t>(row.ticks).value_or(0);
    summary.every = narrowed<std::uint32_t>(row.every).value_or(0);
    summary.images = row.images;
    summary.version = row.version;
    // In the order of `outcomes`.
    summary.peakLive = row.figures[0];
    summary.peakTick = narrowed<std::uint32_t>(row.peakTick);
    summary.born = row.figures[1];
    summary.meals = row.figures[2];
    summary.finalLive = row.figures[3];
    summary.finalStore = row.figures[4];
    summary.foodGoneTick = narrowed<std::uint32_t>(row.figures[5]);
    summary.extinctTick = narrowed<std::uint32_t>(row.figures[6]);
    return summary;
}
} // namespace orvik

#include "experiment/SummaryMerge.hpp"

#include "experiment/ParameterGrid.hpp"

#include <algorithm>
#include <map>
#include <optional>

namespace orvik
{
namespace
{
using Row = SummaryTable::Row;
using Fault = SummaryTable::Fault;

// A row of a part, with the part that holds it.
struct Held
{
    Row row;
    std::size_t part;
};

// How `header` reads as a summary's first line: no fault, or Kind::header
// or Kind::earlierVersion; `hasCells` says whether it is a parameter study's.
Fault::Kind headerFault(std::string_view header, bool& hasCells)
{
    SummaryTable table;
    const std::string line = std::string(header) + '\n';
    const Fault::Kind kind = table.read(line).kind;
    if (kind == Fault::Kind::header || kind == Fault::Kind::earlierVersion)
        return kind;
    hasCells = table.hasCells;
    return Fault::Kind::none;
}

// A part whose header is of a build before summaries recorded the version.
std::string earlierVersion(const std::string& name)
{
    return name + " was written by an earlier version of the program, whose summaries have no version column "
                  "(other versions of the program can give other ticks)";
}

// Why the first line of the part `name` is no summary's header: a file
// saved with CR LF line ends looks like a summary but is not one.
std::string notHeader(const std::string& name, std::string_view firstLine)
{
    return name + " is not an experiment summary: " +
           (!firstLine.empty() && firstLine.back() == '\r' ? "its lines end in CR LF, a summary's in LF alone"
                                                           : "its first line is not the summary header");
}

// Appends one line of `in`, its newline included, to `text`; false when the
// line is longer than `limit` characters. A last line without a newline is
// appended as it is.
bool readLine(std::streambuf& in, std::size_t limit, std::string& text)
{
    // Runs `limit` + 1 times, so a line of exactly `limit` characters still has room for its
    // newline. At the end of the input it returns true with nothing appended, which is how read()
    // notices the end.
    for (std::size_t length = 0; length <= limit; ++length)
    {
        const std::streambuf::int_type c = in.sbumpc();
        if (std::streambuf::traits_type::eq_int_type(c, std::streambuf::traits_type::eof()))
            return true;
        text += std::streambuf::traits_type::to_char_type(c);
        if (text.back() == '\n')
            return true;
    }
    return false;
}

// When the parts are interleaved slices of the list (--shard I/N), the
// slice of the seed at `position`, with the part that holds that slice, if
// one does: "; it belongs to slice 1/3 (--shard 1/3), which no part holds".
// Empty when no N makes the parts such slices.
std::string sliceOf(const SeedList& seeds, std::uint64_t position, const std::vector<SummaryMerge::Part>& parts,
                    const std::vector<Held>& rows)
{
    std::vector<std::uint64_t> positions;
    positions.reserve(rows.size());
    for (const Held& held : rows)
        positions.push_back(held.row.cell * seeds.size() + seeds.positionOf(held.row.seed));
    // The fewest slices that fit: at least one per part, and a part may be missing.
    const std::uint64_t fewest = std::max<std::uint64_t>(parts.size(), 1);
    const std::uint64_t most = fewest + 64;
    for (std::uint64_t count = fewest; count <= most; ++count)
    {
        constexpr std::uint64_t none = UINT64_MAX;
        std::vector<std::uint64_t> sliceOfPart(parts.size(), none);
        bool fits = true;
        for (std::size_t i = 0; i < rows.size() && fits; ++i)
        {
            std::uint64_t& slice = sliceOfPart[rows[i].part];
            fits = slice == none || slice == positions[i] % count;
            slice = positions[i] % count;
        }
        for (std::size_t a = 0; a < parts.size() && fits; ++a)
            for (std::size_t b = a + 1; b < parts.size() && fits; ++b)
                fits = sliceOfPart[a] == none || sliceOfPart[a] != sliceOfPart[b];
        if (!fits)
            continue;
        if (count == 1)
            return {}; // one whole list: no slice to name
        const std::uint64_t wanted = position % count;
        const std::string slice = std::to_string(wanted) + "/" + std::to_string(count);
        const auto holder = std::find(sliceOfPart.begin(), sliceOfPart.end(), wanted);
        if (holder == sliceOfPart.end())
            return "; it belongs to slice " + slice + " (--shard " + slice + "), which no part holds";
        return "; it belongs to slice " + slice + " (--shard " + slice + "), which " +
               parts[static_cast<std::size_t>(holder - sliceOfPart.begin())].name + " holds without it";
    }
    return {};
}
} // namespace

std::string SummaryMerge::read(std::istream& in, std::uint64_t maxRows, Part& part)
{
    std::streambuf& buffer = *in.rdbuf();
    part.text.clear();
    // The header is checked before anything else is read.
    const bool bounded = readLine(buffer, longestLine, part.text);
    if (bounded && part.text.empty())
        return part.name + " is empty, not an experiment summary";
    std::string_view header = part.text;
    if (!header.empty() && header.back() == '\n')
        header.remove_suffix(1);
    bool hasCells = false;
    const Fault::Kind fault = bounded ? headerFault(header, hasCells) : Fault::Kind::header;
    if (fault == Fault::Kind::earlierVersion)
        return earlierVersion(part.name);
    if (fault != Fault::Kind::none)
        return notHeader(part.name, bounded ? header : std::string_view());
    // A parameter study holds a row per cell and seed.
    if (hasCells)
        maxRows *= ParameterGrid::maxCells;
    for (std::uint64_t line = 2;; ++line)
    {
        const std::size_t before = part.text.size();
        if (!readLine(buffer, longestLine, part.text))
            return part.name + ", line " + std::to_string(line) + ": longer than any summary row";
        if (part.text.size() == before)
            return {};
        if (line - 1 > maxRows)
            return part.name + " holds more rows than the seed list has seeds";
    }
}

Problem SummaryMerge::rowsNotOk(const std::vector<Part>& parts, const Merged& merged)
{
    std::uint64_t notOk = 0;
    std::vector<bool> holds(parts.size(), false);
    for (std::size_t i = 0; i < merged.table.rows.size(); ++i)
        if (!merged.table.rows[i].ok())
        {
            ++notOk;
            holds[merged.partOf[i]] = true;
        }
    if (notOk == 0)
        return {};
    std::string holders;
    for (std::size_t p = 0; p < parts.size(); ++p)
        if (holds[p])
            holders += (holders.empty() ? "" : ", ") + parts[p].name;
    return Problem::because(std::to_string(notOk) + (notOk == 1 ? " row is" : " rows are") + " not ok, in " + holders);
}

std::string SummaryMerge::merge(const SeedList& seeds, const std::vector<Part>& parts, std::string& merged)
{
    Merged result;
    if (std::string problem = merge(seeds, parts, result); !problem.empty())
        return problem;
    merged = std::move(result.text);
    return {};
}

std::string SummaryMerge::merge(const SeedList& seeds, const std::vector<Part>& parts, Merged& merged)
{
    std::vector<Held> rows;
    std::string_view header; // of the first part
    SummaryTable first;      // the first part's columns
    // The first row: its ticks, interval and images are the experiment's.
    std::optional<Row> run;
    std::size_t runPart = 0;
    // Each cell's parameter values, and the part they were first seen in.
    std::map<std::uint64_t, std::pair<std::vector<std::string>, std::size_t>> cellValues;
    auto joined = [](const std::vector<std::string>& values) {
        std::string text;
        for (const std::string& value : values)
            text += (text.empty() ? "" : ",") + value;
        return text;
    };
    for (std::size_t p = 0; p < parts.size(); ++p)
    {
        const std::string& name = parts[p].name;
        const std::string_view text = parts[p].text;
        if (text.empty())
            return name + " is empty, not an experiment summary";
        if (text.back() != '\n')
            return name + " ends in the middle of a row: cut short?";
        SummaryTable table;
        const Fault fault = table.read(text);
        if (fault.kind == Fault::Kind::header)
            return notHeader(name, text.substr(0, text.find('\n')));
        if (fault.kind == Fault::Kind::earlierVersion)
            return earlierVersion(name);
        if (p == 0)
        {
            header = text.substr(0, text.find('\n'));
            first.hasCells = table.hasCells;
            first.parameters = table.parameters;
            first.hasDesignSeed = table.hasDesignSeed;
        }
        else if (table.hasCells != first.hasCells || table.parameters != first.parameters ||
                 table.hasDesignSeed != first.hasDesignSeed)
            return name + "'s columns differ from " + parts[0].name +
                   "'s: they are not parts of the same parameter grid";
        rows.reserve(rows.size() + table.rows.size());
        for (Row& row : table.rows)
        {
            if (!seeds.contains(row.seed))
                return name + " has seed " + std::to_string(row.seed) + ", which the seed list does not hold";
            const auto known = cellValues.try_emplace(row.cell, row.values, p).first;
            if (known->second.first != row.values)
                return name + " has cell " + std::to_string(row.cell) + " with the values " + joined(row.values) +
                       ", " + parts[known->second.second].name + " with " + joined(known->second.first) +
                       ": they are not parts of the same parameter grid";
            if (!run)
            {
                run = row;
                runPart = p;
            }
            else if (row.ticks != run->ticks || row.every != run->every)
                return name + " has seed " + std::to_string(row.seed) + " run for " + std::to_string(row.ticks) +
                       " ticks every " + std::to_string(row.every) + ", " + parts[runPart].name + " for " +
                       std::to_string(run->ticks) + " ticks every " + std::to_string(run->every);
            // Slices of one design share its seed; a design file's is empty.
            else if (row.designSeed != run->designSeed)
                return name + " has seed " + std::to_string(row.seed) + " run in the design of seed '" +
                       row.designSeed + "', " + parts[runPart].name + " in that of '" + run->designSeed +
                       "': they are not parts of the same design";
            // Ticks depend on the images' sizes: such rows are not one experiment.
            else if (row.images != run->images)
                return name + " has seed " + std::to_string(row.seed) + " run with images " + row.images + ", " +
                       parts[runPart].name + " with images " + run->images +
                       " (images of other sizes give other ticks)";
            // Other code can give other ticks too.
            else if (row.version != run->version)
                return name + " has seed " + std::to_string(row.seed) + " written by version " + row.version + ", " +
                       parts[runPart].name + " by version " + run->version +
                       " (other versions of the program can give other ticks)";
            rows.push_back({std::move(row), p});
        }
        switch (fault.kind)
        {
        case Fault::Kind::none:
            break;
        case Fault::Kind::tooLong:
            return name + ", line " + std::to_string(fault.line) + ": longer than any summary row";
        case Fault::Kind::cellBeyondGrid:
            return name + ", " + fault.text;
        default:
            return name + ", line " + std::to_string(fault.line) + ": not a summary row";
        }
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Held& a, const Held& b) {
        return a.row.cell != b.row.cell ? a.row.cell < b.row.cell : a.row.seed < b.row.seed;
    });
    const bool cells = first.hasCells;
    auto runName = [cells](std::uint64_t cell, std::uint32_t seed) {
        return (cells ? "cell " + std::to_string(cell) + ", seed " : std::string("seed ")) + std::to_string(seed);
    };
    for (std::size_t i = 1; i < rows.size(); ++i)
        if (rows[i].row.seed == rows[i - 1].row.seed && rows[i].row.cell == rows[i - 1].row.cell)
        {
            const std::string& first = parts[rows[i - 1].part].name;
            const std::string& second = parts[rows[i].part].name;
            return runName(rows[i].row.cell, rows[i].row.seed) +
                   (first == second ? " is twice in " + first : " is in both " + first + " and " + second);
        }
    // Every row's seed is in the list and none twice: only a shortfall is
    // left, of every cell up to the last one seen.
    const std::uint64_t cellCount = rows.empty() ? 1 : rows.back().row.cell + 1;
    const std::uint64_t expected = cellCount * seeds.size();
    if (rows.size() < expected)
    {
        std::uint64_t position = 0;
        while (position < rows.size() && rows[position].row.cell == position / seeds.size() &&
               rows[position].row.seed == seeds[position % seeds.size()])
            ++position;
        const std::uint64_t missing = expected - rows.size();
        return runName(position / seeds.size(), seeds[position % seeds.size()]) + " is in no part" +
               (missing > 1 ? " (" + std::to_string(missing) + (cells ? " runs" : " seeds of the list") +
                                  " are missing)"
                            : std::string()) +
               sliceOf(seeds, position, parts, rows);
    }

    Merged result;
    result.text = std::string(header) + '\n';
    result.table = std::move(first);
    result.table.rows.reserve(rows.size());
    result.partOf.reserve(rows.size());
    for (Held& held : rows)
    {
        result.text.append(held.row.text);
        result.text += '\n';
        result.partOf.push_back(held.part);
        result.table.rows.push_back(std::move(held.row));
    }
    merged = std::move(result);
    return {};
}
} // namespace orvik

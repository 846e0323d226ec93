/*
 * Reads a CSV of runs and reduces it to one mean per outcome and design point. The header is read
 * first, and from it columnsOf() decides which outcomes there are and how each is taken from a
 * row. Each row is then matched to a point by its cell number, and if its status is ok it adds to
 * that point's sums and counts. Only after the last row are the means formed, with notes on
 * outcomes left out and on points without a value. The first fault in the input ends the reading
 * with a problem, and the caller's values are then untouched.
 */
#include "experiment/PointOutcomes.hpp"

#include "common/DecimalNumber.hpp"
#include "experiment/ComparisonFigures.hpp"
#include "experiment/SeedSummary.hpp"
#include "output/TerminalText.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace orvik
{
namespace
{
// The largest index stands for 'not found', so a result of find() must be compared with it before
// it is used as an index.
constexpr std::size_t none = static_cast<std::size_t>(-1);

// How a row gives one outcome.
struct Column
{
    std::string name;
    std::size_t field = none;      // the field read
    // The comparison's outcome it is, read with the ticks; none: a plain number.
    const ComparisonFigures::Outcome* comparison = nullptr;
    bool tentative = false;        // a column taken unasked: one that is not a number is no outcome
    // Set at the first text that is not a number; from then on the column is skipped for the rest
    // of the file.
    bool dropped = false;
    // Both are indexed by the point's place in the design, not by its cell number. The count can
    // be lower than the point's ok runs, since a run may lack this value.
    std::vector<double> sums;
    std::vector<std::uint32_t> counts;
};

std::size_t find(const std::vector<std::string_view>& header, std::string_view name)
{
    // The first match wins, which the search for duplicate columns in read() depends on.
    const auto found = std::find(header.begin(), header.end(), name);
    return found == header.end() ? none : static_cast<std::size_t>(found - header.begin());
}

std::optional<double> number(std::string_view text)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a finite number: from_chars() would accept '3abc' as 3 and would also
    // read 'inf' and 'nan'.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

enum class Got
{
    line,
    end,
    tooLong,
    unreadable
};

// The next line, without its end ("\n" or "\r\n"), read into `buffer`.
Got nextLine(std::istream& in, std::vector<char>& buffer, std::string_view& line)
{
    // getline() keeps one place for the closing null, so a buffer of longestLine + 2 has room for
    // the longest line and a '\r'.
    in.getline(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    if (in.bad())
        return Got::unreadable;
    const auto got = static_cast<std::size_t>(in.gcount());
    if (in.fail())
    {
        // A failure with nothing extracted at the end of the stream is the normal end. An empty
        // line does not come here, as its newline was extracted.
        if (got == 0 && in.eof())
            return Got::end;
        return Got::tooLong; // the buffer filled before the line ended
    }
    // gcount() includes the newline that getline() takes out but does not store. A last line that
    // stops at the end of the file has none, so nothing is subtracted.
    std::size_t length = in.eof() ? got : got - 1;
    if (length > 0 && buffer[length - 1] == '\r')
        --length;
    // Without a '\r' the spare place could hold one character too many, so the limit is tested
    // again on the bare line.
    if (length > PointOutcomes::longestLine)
        return Got::tooLong;
    // The view points into `buffer`, and the next call overwrites what it shows.
    line = std::string_view(buffer.data(), length);
    return Got::line;
}

std::string pointName(const Design::Point& point)
{
    return "cell " + std::to_string(point.cell) + " (" + point.role + ", row " + std::to_string(point.row) + ")";
}

// Sets up the outcomes' columns from the header.
Problem columnsOf(const std::vector<std::string_view>& header, const std::string& name, const Design& design,
                  const std::vector<std::string>& asked, std::vector<Column>& columns)
{
    const std::vector<std::string_view> plain = SeedSummary::fieldsOf(SeedSummary::csvHeader());
    // A file counts as a summary when all the columns of the summary's header occur in it, in
    // whatever order and with whatever others.
    const bool summary = std::all_of(plain.begin(), plain.end(),
                                     [&](std::string_view column) { return find(header, column) != none; });
    const auto& compared = ComparisonFigures::outcomes;
    const auto comparisonColumn = [&](const ComparisonFigures::Outcome& outcome) {
        Column column;
        column.name = outcome.name;
        column.comparison = &outcome;
        column.field = find(header, SummaryTable::outcomes[outcome.outcome].name);
        return column;
    };
    if (asked.empty() && summary)
        for (const ComparisonFigures::Outcome& outcome : compared)
            columns.push_back(comparisonColumn(outcome));
    else if (asked.empty())
    {
        // With nothing asked and no summary, every column is tried that is not a cell, seed,
        // status or factor. They are marked tentative because a column of text among them is no
        // fault.
        for (std::size_t field = 0; field < header.size(); ++field)
        {
            const std::string_view title = header[field];
            const bool factor = std::any_of(design.factors.begin(), design.factors.end(),
                                            [&](const Design::Factor& f) { return f.name == title; });
            if (title != "cell" && title != "seed" && title != "status" && !factor)
                columns.push_back({std::string(title), field, nullptr, true, false, {}, {}});
        }
        if (columns.empty())
            return Problem::because(name + " has no column besides cell, seed, status and the factors to analyse");
    }
    for (const std::string& outcome : asked)
    {
        const auto comparison = std::find_if(compared.begin(), compared.end(),
                                             [&](const ComparisonFigures::Outcome& o) { return outcome == o.name; });
        // In a summary the comparison's outcome goes before a plain column of the same name, so it
        // is computed with the ticks and not read as it stands.
        if (summary && comparison != compared.end())
            columns.push_back(comparisonColumn(*comparison));
        else if (const std::size_t field = find(header, outcome); field != none)
            columns.push_back({outcome, field, nullptr, false, false, {}, {}});
        else
            return Problem::because(name + " has no outcome '" + outcome + "'" +
                                    (summary ? " (a summary's are its columns and the comparison's outcomes)"
                                             : " among its columns"));
    }
    // Dividing the limit avoids a product that could overflow, and max() guards against a design
    // without points. The test comes before the sums are allocated, so it bounds the memory used.
    if (columns.size() > PointOutcomes::mostSums / std::max<std::size_t>(design.points.size(), 1))
        return Problem::because(name + ": " + std::to_string(columns.size()) + " outcomes of " +
                                std::to_string(design.points.size()) + " points are more than " +
                                std::to_string(PointOutcomes::mostSums) +
                                " sums at once; name the outcomes with --outcome");
    for (Column& column : columns)
    {
        column.sums.assign(design.points.size(), 0.0);
        column.counts.assign(design.points.size(), 0);
    }
    return {};
}
} // namespace

Problem PointOutcomes::read(std::istream& in, const std::string& name, const Design& design,
                            const std::vector<std::string>& asked, Values& values)
{
    std::vector<char> buffer(longestLine + 2);
    std::string_view line;
    std::size_t number = 1;
    const auto at = [&](std::size_t lineNumber) { return name + ", line " + std::to_string(lineNumber); };
    const auto fault = [&](Got got) {
        return Problem::because(got == Got::unreadable ? "cannot read " + name
                                                       : at(number) + ": longer than " +
                                                             std::to_string(longestLine) + " characters");
    };
    Got got = nextLine(in, buffer, line);
    if (got == Got::end)
        return Problem::because(name + " is empty");
    if (got != Got::line)
        return fault(got);
    // The header's text, kept while the buffer takes the rows.
    const std::string headerText(line);
    const std::vector<std::string_view> header = SeedSummary::fieldsOf(headerText);
    if (header.size() > mostColumns)
        return Problem::because(at(1) + ": " + std::to_string(header.size()) + " columns, more than " +
                                std::to_string(mostColumns));
    // find() returns the first column of a name, so a column that does not find itself repeats an
    // earlier one.
    for (std::size_t field = 0; field < header.size(); ++field)
        if (find(header, header[field]) != field)
            return Problem::because(at(1) + ": the column " + TerminalText::field(header[field]) + " is named twice");
    const std::size_t cellField = find(header, "cell"), statusField = find(header, "status");
    if (cellField == none || statusField == none)
        return Problem::because(at(1) + ": no '" + std::string(cellField == none ? "cell" : "status") +
                                "' column; the runs' file needs a cell and a status column");
    std::vector<Column> columns;
    if (const Problem problem = columnsOf(header, name, design, asked, columns))
        return problem;
    // This may be `none`: only the comparison's outcomes use it, and those are set up for a
    // summary alone.
    const std::size_t ticksField = find(header, "ticks");

    // Cell numbers come from the design and need not match the points' places in it, hence the
    // map.
    std::unordered_map<std::uint64_t, std::size_t> pointOf;
    for (std::size_t p = 0; p < design.points.size(); ++p)
        pointOf.emplace(design.points[p].cell, p);
    std::vector<std::uint32_t> okRuns(design.points.size(), 0);
    std::vector<std::string_view> fields;
    while (true)
    {
        ++number;
        got = nextLine(in, buffer, line);
        if (got == Got::end)
            break;
        if (got != Got::line)
            return fault(got);
        if (line.empty())
            return Problem::because(at(number) + " is empty");
        fields = SeedSummary::fieldsOf(line);
        if (fields.size() != header.size())
            return Problem::because(at(number) + ": " + std::to_string(fields.size()) + " fields where the header has " +
                                    std::to_string(header.size()));
        const std::optional<std::uint64_t> cell =
            DecimalNumber::parse(fields[cellField], 0, std::numeric_limits<std::uint64_t>::max());
        if (!cell)
            return Problem::because(at(number) + ", column cell: " + TerminalText::field(fields[cellField]) + " is not a cell number");
        const auto point = pointOf.find(*cell);
        if (point == pointOf.end())
            return Problem::because(at(number) + ": cell " + std::to_string(*cell) + " is no point of the design");
        // A run that did not end ok adds nothing, but its line has already been checked for its
        // number of fields and its cell.
        if (fields[statusField] != "ok")
            continue;
        const std::size_t p = point->second;
        // A column's count rises at most once per ok run, so this bound keeps those 32-bit counts
        // from wrapping as well.
        if (okRuns[p] == std::numeric_limits<std::uint32_t>::max())
            return Problem::because(at(number) + ": more than 2^32 - 1 ok runs of cell " + std::to_string(*cell));
        ++okRuns[p];
        for (Column& column : columns)
        {
            if (column.dropped)
                continue;
            const std::string_view text = fields[column.field];
            std::optional<double> value;
            if (!column.comparison)
            {
                // An empty field means the run has no value: it is not taken as 0 and does not
                // enter the count the mean is divided by.
                if (text.empty())
                    continue;
                // The local line counter hides the function `number`, so the call needs the
                // namespace.
                value = orvik::number(text);
                if (!value && column.tentative)
                {
                    // What was added from earlier rows no longer matters, as a dropped column is
                    // passed over at the end. A column that was asked for is refused with the line
                    // instead.
                    column.dropped = true;
                    continue;
                }
                if (!value)
                    return Problem::because(at(number) + ", column " + column.name + ": " + TerminalText::field(text) +
                                            " is not a number");
            }
            else
            {
                std::optional<std::uint64_t> figure, ticks;
                // An empty field leaves `figure` without a value and is passed on like that;
                // from() decides with the ticks whether the run still gives a value. The ticks
                // themselves may not be empty.
                if (!text.empty() &&
                    !(figure = DecimalNumber::parse(text, 0, std::numeric_limits<std::uint64_t>::max())))
                    return Problem::because(at(number) + ", column " + std::string(header[column.field]) + ": " +
                                            TerminalText::field(text) + " is not a count");
                if (!(ticks = DecimalNumber::parse(fields[ticksField], 0, std::numeric_limits<std::uint64_t>::max())))
                    return Problem::because(at(number) + ", column ticks: " + TerminalText::field(fields[ticksField]) +
                                            " is not a count");
                if (const std::optional<std::uint64_t> given = column.comparison->from(figure, *ticks))
                    value = static_cast<double>(*given);
            }
            if (value)
            {
                column.sums[p] += *value;
                ++column.counts[p];
            }
        }
    }

    Values read;
    for (Column& column : columns)
    {
        // A column taken unasked that holds no number at all is no outcome either.
        if (column.tentative &&
            (column.dropped || std::all_of(column.counts.begin(), column.counts.end(), [](auto n) { return n == 0; })))
            continue;
        // Looks for the first point that had ok runs but no value of this outcome. A point without
        // any ok run does not count against the column, since it lacks every outcome alike.
        std::size_t p = 0;
        while (p < okRuns.size() && (column.counts[p] > 0 || okRuns[p] == 0))
            ++p;
        if (p < okRuns.size() && asked.empty())
        {
            // An event some point never saw: its _reached and _restricted rows say what there is to say.
            read.leftOut.push_back(column.name + " is left out: " + pointName(design.points[p]) +
                                   " has no value of it in its " + std::to_string(okRuns[p]) + " ok run" +
                                   (okRuns[p] == 1 ? "" : "s"));
            continue;
        }
        std::vector<double> means(design.points.size());
        // A run without a value is left out of the mean: three ok runs giving 2, nothing and 4
        // make 6 / 2 = 3. A point with no value keeps 0 as a filler, and its entry in `missing`,
        // made here or from `noRun`, tells that it is no mean.
        for (std::size_t q = 0; q < means.size(); ++q)
            if (column.counts[q] > 0)
                means[q] = column.sums[q] / column.counts[q];
            else if (okRuns[q] > 0)
                read.missing.push_back(pointName(design.points[q]) + " has no value of " + column.name +
                                       " in its " + std::to_string(okRuns[q]) + " ok run" +
                                       (okRuns[q] == 1 ? "" : "s"));
        read.outcomes.push_back(column.name);
        read.values.push_back(std::move(means));
    }
    if (read.outcomes.empty())
        return Problem::because(name + " has no numeric column besides cell, seed and the factors to analyse");
    // Points without an ok run are named once each, not once per outcome, and go ahead of the gaps
    // of single outcomes.
    std::vector<std::string> noRun;
    for (std::size_t q = 0; q < design.points.size(); ++q)
        if (okRuns[q] == 0)
            noRun.push_back(pointName(design.points[q]) + " has no ok run in " + name);
    read.missing.insert(read.missing.begin(), noRun.begin(), noRun.end());
    values = std::move(read);
    return {};
}
} // namespace orvik

/*
 * Reads a design from comma-separated text and writes one in the same layout. Reading goes line by
 * line: the header fixes the factors, each further line becomes a point that is checked against
 * the points before it, and a last check finds a design that stops too early. The method stands
 * nowhere in the text as such, so the first point's role decides it and later roles must agree.
 * Inside the reader an empty string means that all is well, and other text is the full message
 * with its place. The caller's design is replaced only after every check has passed.
 */
#include "experiment/DesignFile.hpp"

#include "common/DecimalNumber.hpp"
#include "common/ParameterTable.hpp"
#include "experiment/SeedSummary.hpp"
#include "output/OutputFile.hpp"
#include "output/TerminalText.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>
#include <vector>

namespace orvik
{
namespace
{
constexpr std::size_t fixedColumns = 3; // cell, role, row


// One line of `in` without its newline into `line`. Answers whether a line
// was there, and sets `tooLong` past `limit` characters or `unended` for a
// last line without a newline.
bool readLine(std::streambuf& in, std::size_t limit, std::string& line, bool& tooLong, bool& unended)
{
    line.clear();
    tooLong = unended = false;
    while (true)
    {
        const std::streambuf::int_type c = in.sbumpc();
        // The end is tested before the conversion to char, as a char alone could not tell the end
        // from a byte of the same value.
        if (std::streambuf::traits_type::eq_int_type(c, std::streambuf::traits_type::eof()))
        {
            // Nothing after the last newline is the regular end; characters without a newline are
            // still handed over, marked as unended.
            unended = !line.empty();
            return !line.empty();
        }
        const char character = std::streambuf::traits_type::to_char_type(c);
        if (character == '\n')
            return true;
        // A line of exactly `limit` characters passes if its newline follows. Past that the rest
        // of the line stays unread, so the caller must stop rather than read on.
        if (line.size() == limit)
        {
            tooLong = true;
            return true;
        }
        line += character;
    }
}

// What a role says: its method and its number (ABi's i, Ti's i; 0 for A, B and LHS).
struct Role
{
    Design::Method method;
    // Marks the plain B role, whose row 0 tells the Sobol check where the A rows end.
    bool isB = false;
    std::uint64_t number = 0;
};

// The exact names are tried before the numbered ones. How far i may go in ABi is not checked here,
// as the factors are not known: with two factors AB9 is still a role, and the Sobol check refuses
// it by its place.
std::optional<Role> roleOf(std::string_view text)
{
    if (text == "LHS")
        return Role{Design::Method::lhs};
    if (text == "A")
        return Role{Design::Method::sobol};
    if (text == "B")
        return Role{Design::Method::sobol, true};
    const auto numbered = [&](std::string_view prefix, Design::Method method) -> std::optional<Role> {
        if (text.substr(0, prefix.size()) != prefix)
            return std::nullopt;
        // Numbers start at 1, so AB0 and T0 are no roles, and a bare AB or T has no number to
        // read.
        const std::optional<std::uint64_t> number =
            DecimalNumber::parse(text.substr(prefix.size()), 1, DesignFile::maxPoints, DecimalNumber::Zeros::refused);
        if (!number)
            return std::nullopt;
        return Role{method, false, *number};
    };
    if (std::optional<Role> role = numbered("AB", Design::Method::sobol))
        return role;
    return numbered("T", Design::Method::morris);
}

// Builds a design from its lines. header() must come first and once, then point() for each further
// line in order, then end(). After a message the design is left half built, so the caller must
// drop it.
class Reader
{
public:
    Reader(const std::string& name, Design& design) : name(name), design(design) {}

    std::string header(std::string_view line)
    {
        fields = SeedSummary::fieldsOf(line);
        // The `<=` asks for at least one factor after the fixed columns; it also guards the three
        // look-ups that follow it.
        if (fields.size() <= fixedColumns || fields[0] != "cell" || fields[1] != "role" || fields[2] != "row")
            return at(1) + "not a design: its header is not `cell,role,row` and the factors' names";
        for (std::size_t column = fixedColumns; column < fields.size(); ++column)
        {
            const std::string factor(fields[column]);
            if (!ParameterTable::find(factor))
                return at(1, column) + TerminalText::field(fields[column]) + " is not a parameter; --list-parameters lists them";
            // A factor named twice would give one parameter two values in the same cell.
            for (std::size_t earlier = fixedColumns; earlier < column; ++earlier)
                if (fields[earlier] == fields[column])
                    return at(1, column) + TerminalText::field(fields[column]) + " is a factor already (column " +
                           std::to_string(earlier + 1) + ")";
            design.factors.push_back({factor, 0, 0});
            // Kept in step with design.factors, so that index f means the same factor in both and
            // in a point's values.
            parameters.push_back(ParameterTable::find(factor));
        }
        return {};
    }

    std::string point(std::string_view line, std::size_t number)
    {
        fields = SeedSummary::fieldsOf(line);
        const std::size_t expected = fixedColumns + design.factors.size();
        if (fields.size() != expected)
            return at(number) + std::to_string(fields.size()) + (fields.size() == 1 ? " field" : " fields") +
                   " where the header has " + std::to_string(expected);
        const std::uint64_t index = design.points.size();
        if (index >= DesignFile::maxPoints)
            return at(number) + "more than " + std::to_string(DesignFile::maxPoints) + " points, the most cells an experiment has";
        Design::Point point;
        const std::optional<std::uint64_t> cell =
            DecimalNumber::parse(fields[0], 0, DesignFile::maxPoints, DecimalNumber::Zeros::refused);
        // Cells run 0, 1, 2 ... without a gap or a repeat, so a point's cell is also its index in
        // design.points; the Sobol check looks rows up that way.
        if (!cell || *cell != index)
            return at(number, 0) + "cell " + TerminalText::field(fields[0]) + " where the design's next cell is " +
                   std::to_string(index);
        point.cell = index;
        const std::optional<Role> role = roleOf(fields[1]);
        if (!role)
            return at(number, 1) + "role " + TerminalText::field(fields[1]) + " is none of LHS, A, B, AB1 ... AB" +
                   std::to_string(design.factors.size()) + ", T1, T2 ...";
        // The first point has nothing to agree with and sets the method for the whole file.
        if (index == 0)
            design.method = role->method;
        else if (role->method != design.method)
            return at(number, 1) + "role " + TerminalText::field(fields[1]) + " is of another method (" +
                   DesignFile::methodName(role->method) + ") than line 2's (" + DesignFile::methodName(design.method) +
                   ")";
        point.role = std::string(fields[1]);
        const std::optional<std::uint64_t> row =
            DecimalNumber::parse(fields[2], 0, DesignFile::maxPoints, DecimalNumber::Zeros::refused);
        if (!row)
            return at(number, 2) + "row " + TerminalText::field(fields[2]) + " is not a whole number";
        point.row = *row;
        for (std::size_t f = 0; f < parameters.size(); ++f)
        {
            double value = 0;
            const std::string text(fields[fixedColumns + f]);
            if (std::string wrong = ParameterTable::parse(parameters[f]->name, text, value); !wrong.empty())
                return at(number, fixedColumns + f) + wrong;
            // Values are stored as the runs use them, and the structure checks compare them in
            // this form with plain equality.
            point.values.push_back(parameters[f]->asUsed(value));
        }
        // Checked before the point is stored, because a Morris step takes design.points.back() as
        // the step before it.
        if (std::string wrong = structure(*role, point, number); !wrong.empty())
            return wrong;
        design.points.push_back(std::move(point));
        return {};
    }

    // After the last line: the design is whole.
    std::string end(std::size_t lastLine)
    {
        const std::size_t count = design.points.size();
        const std::size_t k = design.factors.size();
        const std::string where = name + ", line " + std::to_string(lastLine) + ": ";
        if (count == 0)
            return where + "a design without points";
        switch (design.method)
        {
        case Design::Method::lhs:
            // Any number of points above 0 is a whole Latin hypercube here, as each row was
            // checked when it was read.
            design.size = count;
            break;
        case Design::Method::sobol:
            // Without sobolRows no B row ever came, so the design ended among the A rows. With 2
            // factors and 4 rows a whole design has 4 * 4 = 16 points; one of 10 points ends
            // within AB1, the block of index 10.
            if (!sobolRows || count != *sobolRows * (k + 2))
                return where + "the Sobol design ends within its " + (sobolRows ? expectedRole(count) : "A") +
                       " rows: it has A, B and AB1 ... AB" + std::to_string(k) + ", each of the same rows";
            design.size = *sobolRows;
            break;
        case Design::Method::morris:
            // A trajectory is a starting point and one step for each factor. With 3 factors that
            // is 4 points, so 10 points end within T3, as 10 / 4 + 1 = 3.
            if (count % (k + 1) != 0)
                return where + "the Morris design ends within trajectory T" + std::to_string(count / (k + 1) + 1) +
                       ": each has " + std::to_string(k + 1) + " steps, one more than the factors";
            design.size = count / (k + 1);
            break;
        }
        return {};
    }

private:
    std::string at(std::size_t line) const { return name + ", line " + std::to_string(line) + ": "; }
    std::string at(std::size_t line, std::size_t column) const
    {
        return name + ", line " + std::to_string(line) + ", column " + std::to_string(column + 1) + ": ";
    }

    // The role a Sobol design has at point `index`, once its rows are known.
    std::string expectedRole(std::uint64_t index) const
    {
        // Needs sobolRows to be set. Blocks follow one another in the order A, B, AB1 ... ABk:
        // with 4 rows, index 9 is in block 2, which is AB1.
        const std::uint64_t block = index / *sobolRows;
        return block == 0 ? "A" : block == 1 ? "B" : "AB" + std::to_string(block - 1);
    }

    // Checks a parsed point against the place its index gives it in the method's layout. The point
    // is not yet in design.points, and its cell is known to be its index.
    std::string structure(const Role& role, const Design::Point& point, std::size_t number)
    {
        const std::uint64_t index = point.cell;
        const std::size_t k = design.factors.size();
        const std::string rowText = "row " + std::to_string(point.row);
        switch (design.method)
        {
        case Design::Method::lhs:
            if (point.row != index)
                return at(number, 2) + rowText + " where a Latin hypercube's row is its cell, " + std::to_string(index);
            return {};
        case Design::Method::morris:
        {
            // Trajectories count from 1 and steps from 0: with 3 factors, index 9 is step 1 of T3.
            const std::uint64_t trajectory = index / (k + 1) + 1, step = index % (k + 1);
            if (role.number != trajectory)
                return at(number, 1) + "role " + TerminalText::field(point.role) + " where the Morris design's next trajectory is T" +
                       std::to_string(trajectory) + " (" + std::to_string(k + 1) + " steps each)";
            if (point.row != step)
                return at(number, 2) + rowText + " where T" + std::to_string(trajectory) + "'s next step is " +
                       std::to_string(step);
            // A trajectory's first point has no step before it to be compared with, and every
            // factor is free to change again.
            if (step == 0)
            {
                changedInTrajectory.assign(k, false);
                return {};
            }
            return morrisStep(point, number);
        }
        case Design::Method::sobol:
            return sobol(role, point, number);
        }
        return {};
    }

    // One factor changes from the step before, one the trajectory has not changed.
    std::string morrisStep(const Design::Point& point, std::size_t number)
    {
        // Called for steps after the first, so the last stored point belongs to the same
        // trajectory.
        const Design::Point& before = design.points.back();
        std::optional<std::size_t> changed;
        for (std::size_t f = 0; f < point.values.size(); ++f)
        {
            // Exact comparison is enough, as both values came through the same parsing and
            // asUsed().
            if (point.values[f] == before.values[f])
                continue;
            if (changed)
                return at(number, fixedColumns + f) + "a Morris step changes " + design.factors[*changed].name +
                       " and " + design.factors[f].name + ", where it changes one factor";
            if (changedInTrajectory[f])
                return at(number, fixedColumns + f) + "the trajectory changes " + design.factors[f].name +
                       " a second time, where each step changes another factor";
            changed = f;
        }
        if (!changed)
            return at(number) + "a Morris step that changes no factor from line " + std::to_string(number - 1);
        // Each of the k steps marks a factor not marked before, so a whole trajectory changes
        // every factor exactly once.
        changedInTrajectory[*changed] = true;
        return {};
    }

    // Works in two phases, as the file does not state the number of base rows. Until B row 0
    // appears, only A rows in order are accepted; from then on role and row follow from the index
    // alone.
    std::string sobol(const Role& role, const Design::Point& point, std::size_t number)
    {
        const std::uint64_t index = point.cell;
        const std::size_t k = design.factors.size();
        const std::string rowText = "row " + std::to_string(point.row);
        // With A rows at cells 0 to 3, a B row 0 at cell 4 sets sobolRows to 4. Asking for an
        // index above 0 keeps the divisions by sobolRows from dividing by 0. That first B row
        // needs no further check, as its role and row have just been matched.
        if (!sobolRows)
        {
            // The A rows until the first B row, which says how many there are.
            if (role.isB && point.row == 0 && index > 0)
                sobolRows = index;
            else if (point.role != "A")
                return at(number, 1) + "role " + TerminalText::field(point.role) + " where a Sobol design has " +
                       (index == 0 ? "A row 0" : "A row " + std::to_string(index) + " or B row 0");
            else if (point.row != index)
                return at(number, 2) + rowText + " where A's next row is " + std::to_string(index);
            return {};
        }
        const std::uint64_t rows = *sobolRows;
        const std::uint64_t block = index / rows, row = index % rows;
        // Caught before expectedRole() is asked, which would otherwise name a block beyond ABk.
        if (block >= k + 2)
            return at(number) + "a point beyond the Sobol design's " + std::to_string(rows * (k + 2)) +
                   " (A, B and AB1 ... AB" + std::to_string(k) + " of " + std::to_string(rows) + " rows)";
        if (point.role != expectedRole(index))
            return at(number, 1) + "role " + TerminalText::field(point.role) + " where the Sobol design has " + expectedRole(index) +
                   " row " + std::to_string(row);
        if (point.row != row)
            return at(number, 2) + rowText + " where " + expectedRole(index) + "'s next row is " + std::to_string(row);
        // B's values are free draws of their own, with no earlier row they must repeat.
        if (block == 1)
            return {};
        // ABi: A's row with the i-th factor from B's.
        const std::size_t taken = static_cast<std::size_t>(block - 2);
        // Both rows are stored already, as the A and B blocks come first. With 4 rows, index 13 is
        // row 1 of AB2: a is point 1, b is point 5, and the second factor (`taken` 1) must come
        // from b.
        const Design::Point& a = design.points[static_cast<std::size_t>(row)];
        const Design::Point& b = design.points[static_cast<std::size_t>(rows + row)];
        for (std::size_t f = 0; f < k; ++f)
        {
            const Design::Point& source = f == taken ? b : a;
            // The message names the line of the source row, its cell plus 2 for the header and for
            // counting from 1.
            if (point.values[f] != source.values[f])
                return at(number, fixedColumns + f) + design.factors[f].name + " " +
                       TerminalText::field(fields[fixedColumns + f]) + " is not " + (f == taken ? "B" : "A") + "'s of row " +
                       std::to_string(row) + " (line " + std::to_string(source.cell + 2) + ")";
        }
        return {};
    }

    // Held by reference like the design below, so both must outlive the reader.
    const std::string& name;
    Design& design;
    // Views, not copies: they must not be used once the text of that line has changed.
    std::vector<std::string_view> fields; // of the line being read
    std::vector<const ParameterTable::Parameter*> parameters;
    // The rows of each Sobol block; unset until the first B row and never changed after it.
    std::optional<std::uint64_t> sobolRows;
    // One flag per factor, cleared at each Morris trajectory's step 0.
    std::vector<bool> changedInTrajectory;
};
} // namespace

// The method's name as messages show it; the text in the file itself is the role.
const char* DesignFile::methodName(Design::Method method)
{
    switch (method)
    {
    case Design::Method::lhs:
        return "LHS";
    case Design::Method::sobol:
        return "Sobol";
    case Design::Method::morris:
        return "Morris";
    }
    return "";
}

Problem DesignFile::read(std::istream& in, const std::string& name, Design& design)
{
    // Filled in place of the caller's design, which therefore stays as it was when a line is
    // refused.
    Design read;
    // A file says neither the levels nor the seed.
    read.levels = 0;
    read.seedKnown = false;
    Reader reader(name, read);
    std::string line;
    bool tooLong = false, unended = false;
    std::size_t number = 0;
    while (readLine(*in.rdbuf(), longestLine, line, tooLong, unended))
    {
        ++number;
        const std::string where = name + ", line " + std::to_string(number) + ": ";
        // Both marks are looked at before the text is parsed, so a cut line is reported as such
        // and not as a wrong field or, worse, taken with a shortened last number.
        if (tooLong)
            return Problem::because(where + "longer than any design line");
        if (unended)
            return Problem::because(where + "ends without a newline: is the file cut short?");
        if (std::string wrong = number == 1 ? reader.header(line) : reader.point(line, number); !wrong.empty())
            return Problem::because(wrong);
    }
    if (in.bad())
        return Problem::because("cannot read " + name);
    // Means not even a header was there; a header without points gets past this and is refused by
    // end().
    if (number == 0)
        return Problem::because(name + " is empty, not a design");
    if (std::string wrong = reader.end(number); !wrong.empty())
        return Problem::because(wrong);
    design = std::move(read);
    return {};
}

Problem DesignFile::read(const std::string& path, Design& design)
{
    // With an error code the status call reports a failure here instead of throwing. It follows
    // symbolic links, so a link to a regular file can be read.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (error)
        return Problem::because("cannot read " + path + ": " + error.message());
    // A FIFO would wait for a writer and a device may never end.
    if (std::filesystem::is_directory(status))
        return Problem::because("cannot read " + path + ": is a directory");
    if (!std::filesystem::is_regular_file(status))
        return Problem::because("cannot read " + path + ": not a regular file");
    // Binary keeps the platform from translating line ends, so the reader sees the bytes as
    // stored.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return Problem::because("cannot read " + path);
    return read(file, path, design);
}

Design DesignFile::read(const std::string& path)
{
    Design design;
    // For callers that want an exception: the same reading, with the reason thrown as Refused.
    if (const Problem problem = read(path, design))
        throw Refused(problem.reason());
    return design;
}

// Writes the header and one line per point in the order they are stored. Ranges, seed and levels
// have no column, so a design read back from this text lacks them.
void DesignFile::write(const Design& design, std::ostream& out)
{
    std::vector<const ParameterTable::Parameter*> parameters;
    out << "cell,role,row";
    for (const Design::Factor& factor : design.factors)
    {
        out << ',' << factor.name;
        // May be null for a name the table does not know; the values are then written by
        // std::to_string below.
        parameters.push_back(ParameterTable::find(factor.name));
    }
    out << '\n';
    std::string line;
    for (const Design::Point& point : design.points)
    {
        line = std::to_string(point.cell);
        line += ',';
        line += point.role;
        line += ',';
        line += std::to_string(point.row);
        // Stops at the shorter of the two lists, so a point with too few values gives a short line
        // and no read past its end.
        for (std::size_t f = 0; f < parameters.size() && f < point.values.size(); ++f)
        {
            line += ',';
            // asUsed() comes before the formatting, as it does before storing in the reader, so
            // the text shows the value a run takes.
            line += parameters[f] ? parameters[f]->format(parameters[f]->asUsed(point.values[f]))
                                  : std::to_string(point.values[f]);
        }
        line += '\n';
        out << line;
    }
}

Problem DesignFile::write(const Design& design, const std::string& path)
{
    OutputFile file;
    if (const Problem problem = Problem::from(file.open(path, "design")))
        return problem;
    write(design, file.stream());
    // Flushed before the test, so that a failure to write what was still buffered shows in the
    // stream's state and keep() is not reached.
    file.stream() << std::flush;
    if (!file.stream())
        return Problem::because("writing the design to '" + path + "' failed");
    return Problem::from(file.keep(false));
}
} // namespace orvik

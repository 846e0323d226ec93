/*
 * Collects the settings of an experiment and turns a cell number into a full set of model
 * parameters. set() fills `fixed`, vary() adds axes and design() stores a table of points; each
 * returns an empty string or the reason for refusal. vary() and design() compare their names with
 * what set() has stored, so the set() calls come first. check() then walks through the cells,
 * whose number cells() gives. parameters() rebuilds a cell from its number alone, and the text
 * forms of a cell are derived from that.
 */
#include "experiment/ParameterGrid.hpp"

#include "common/ParameterTable.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace orvik
{
namespace
{
// Empty parts are kept: '1,,2' gives three parts and an empty text gives one, so the result has at
// least one part.
std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t begin = 0;
    while (true)
    {
        const std::size_t end = text.find(separator, begin);
        parts.push_back(text.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
        if (end == std::string::npos)
            return parts;
        begin = end + 1;
    }
}
} // namespace

std::string ParameterGrid::set(const std::string& assignment)
{
    const std::size_t equals = assignment.find('=');
    if (equals == std::string::npos)
        return "'" + assignment + "' is not NAME=VALUE";
    const std::string name = assignment.substr(0, equals);
    double value = 0;
    if (std::string problem = ParameterTable::parse(name, assignment.substr(equals + 1), value); !problem.empty())
        return problem;
    // The entry is added only after the parse and this search, so a refused assignment leaves the
    // grid unchanged.
    for (const auto& entry : fixed)
        if (entry.first == name)
            return name + " is set twice";
    fixed.emplace_back(name, value);
    return {};
}

std::string ParameterGrid::vary(const std::string& text)
{
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos)
        return "'" + text + "' is not NAME=V1,V2,... or NAME=FIRST:STEP:LAST";
    Axis axis{text.substr(0, equals), {}};
    const std::string list = text.substr(equals + 1);
    const ParameterTable::Parameter* parameter = ParameterTable::find(axis.name);
    if (!parameter)
        return "'" + axis.name + "' is not a parameter; --list-parameters lists them";
    for (const Axis& other : axes)
        if (other.name == axis.name)
            return axis.name + " is varied twice";
    for (const auto& [given, value] : fixed)
        if (given == axis.name)
            return axis.name + " is both set and varied";
    auto read = [&axis](const std::string& valueText, double& value) {
        return ParameterTable::parse(axis.name, valueText, value);
    };
    // The number of parts at ':' decides the form: three are a range, one is a list, and two or
    // more than three are refused.
    const std::vector<std::string> range = split(list, ':');
    if (range.size() == 3)
    {
        double first = 0, step = 0, last = 0;
        if (std::string problem = read(range[0], first); !problem.empty())
            return problem;
        if (std::string problem = read(range[2], last); !problem.empty())
            return problem;
        // The step is a difference, not a value: any number above 0 of the parameter's kind.
        const char* const end = range[1].data() + range[1].size();
        // Written as FIRST and LAST may be, exponents included.
        const bool decimal = range[1].find_first_not_of("0123456789.-+eE") == std::string::npos;
        const auto [stop, error] = std::from_chars(range[1].data(), end, step, std::chars_format::general);
        // from_chars() also reads words such as 'inf', which the test for decimal characters keeps
        // out, and it may stop early, which the comparison with `end` catches: '0.5-1' stops after
        // 0.5 and is refused.
        if (range[1].empty() || !decimal || error != std::errc() || stop != end || !std::isfinite(step) || !(step > 0) ||
            (parameter->whole && step != std::floor(step)))
            return axis.name + ": the step '" + range[1] + "' is not " +
                   (parameter->whole ? "a whole number" : "a number") + " above 0";
        if (last < first)
            return axis.name + ": '" + list + "' ends below where it starts";
        // The small allowance makes up for rounding in the division: for 0:0.1:0.3 the quotient
        // comes out just below 3, yet 0.3 should count, giving 4 values. A LAST that is not hit is
        // left out: 1:2:6 gives 1, 3 and 5.
        const double count = std::floor((last - first) / step + 1e-9) + 1;
        // The count stays a double until it has been bounded, so a tiny step with a huge or
        // infinite quotient ends here and not in the loop.
        if (count > maxValues)
            return axis.name + ": '" + list + "' gives more than " + std::to_string(maxValues) + " values";
        for (double k = 0; k < count; ++k)
        {
            // Two steps the model cannot tell apart are one value given twice.
            const double value = parameter->asUsed(first + k * step);
            if (std::find(axis.values.begin(), axis.values.end(), value) != axis.values.end())
                return axis.name + ": '" + list + "' gives " + parameter->format(value) + " twice, as the model holds it";
            axis.values.push_back(value);
        }
    }
    else if (range.size() == 1)
    {
        for (const std::string& valueText : split(list, ','))
        {
            double value = 0;
            if (std::string problem = read(valueText, value); !problem.empty())
                return problem;
            // Compared and recorded as the model holds them: 3.5 and
            // 3.50000001 are one float.
            value = parameter->asUsed(value);
            if (std::find(axis.values.begin(), axis.values.end(), value) != axis.values.end())
                return axis.name + ": " + valueText + " is listed twice";
            axis.values.push_back(value);
        }
    }
    else
        return axis.name + ": '" + list + "' is not V1,V2,... or FIRST:STEP:LAST";
    // The axis joins the grid only once all its values have passed, so a refusal leaves no
    // half-read axis behind.
    axes.push_back(std::move(axis));
    return {};
}

std::string ParameterGrid::design(const Design& design)
{
    if (!axes.empty())
        return "a design's points are its cells: it does not go with varied values";
    for (const Design::Factor& factor : design.factors)
    {
        if (!ParameterTable::find(factor.name))
            return "'" + factor.name + "' is not a parameter; --list-parameters lists them";
        for (const auto& [given, value] : fixed)
            if (given == factor.name)
                return factor.name + " is both set and a factor of the design";
    }
    // These refusals all come before the first member is changed. The bound here also covers what
    // check() does not: its product counts only the axes, which a design does not have.
    if (design.points.empty() || design.points.size() > maxCells)
        return "a design has 1 to " + std::to_string(maxCells) + " points";
    factorNames.clear();
    for (const Design::Factor& factor : design.factors)
        factorNames.push_back(factor.name);
    pointValues.clear();
    pointValues.reserve(design.points.size() * factorNames.size());
    // The points are laid end to end, so each must carry one value per factor in the order of the
    // factors. cells() divides by that width and parameters() indexes with it.
    for (const Design::Point& point : design.points)
        pointValues.insert(pointValues.end(), point.values.begin(), point.values.end());
    // An empty text records a design whose seed is not known, while without a design the optional
    // holds nothing.
    seedText = design.seedKnown ? std::to_string(design.seed) : std::string();
    outline = Design{design.method, design.size, design.levels, design.seed, design.seedKnown, design.factors, {}};
    return {};
}

std::string ParameterGrid::check(std::vector<std::string>* names) const
{
    // The product is taken as a double because it could wrap in 64 bits: five axes of 10000 values
    // make 10^20 cells, beyond 2^64. Once it has passed, the integer product in cells() is exact.
    double total = 1;
    for (const Axis& axis : axes)
        total *= static_cast<double>(axis.values.size());
    if (total > static_cast<double>(maxCells))
    {
        if (names)
            for (const Axis& axis : axes)
                names->push_back(axis.name);
        return "the varied parameters make more than " + std::to_string(maxCells) + " cells";
    }
    // Without axes or a design there is still one cell, so fixed values alone have their ranges
    // checked too. The first cell that fails ends the search.
    for (std::uint64_t cell = 0; cell < cells(); ++cell)
        if (std::string problem = ParameterTable::checkRanges(parameters(cell), names); !problem.empty())
        {
            if (designed())
                return "the design's cell " + std::to_string(cell) + ": " + problem;
            return varied() ? "in cell " + std::to_string(cell) + ", " + problem : problem;
        }
    return {};
}

std::uint64_t ParameterGrid::cells() const
{
    if (designed())
        return factorNames.empty() ? 0 : pointValues.size() / factorNames.size();
    std::uint64_t total = 1;
    for (const Axis& axis : axes)
        total *= axis.values.size();
    return total;
}

std::vector<std::size_t> ParameterGrid::choice(std::uint64_t cell) const
{
    std::vector<std::size_t> chosen(axes.size());
    // The cell number is read like a number whose digits have the axes' sizes as bases, the last
    // axis being the lowest digit. With axes of 2 and 3 values, cell 4 gives 4 % 3 = 1 for the
    // last and, from 4 / 3 = 1, 1 for the first.
    for (std::size_t i = axes.size(); i-- > 0;)
    {
        chosen[i] = static_cast<std::size_t>(cell % axes[i].values.size());
        cell /= axes[i].values.size();
    }
    return chosen;
}

ColonyParameters ParameterGrid::parameters(std::uint64_t cell) const
{
    ColonyParameters result;
    // What is neither fixed, varied nor a factor keeps the value a new ColonyParameters has. The
    // lookups are not tested for null: vary() and design() have found their names in the table,
    // and set() relies on parse() for its own.
    for (const auto& [name, value] : fixed)
        ParameterTable::find(name)->set(result, value);
    const std::vector<std::size_t> chosen = choice(cell);
    for (std::size_t i = 0; i < axes.size(); ++i)
        ParameterTable::find(axes[i].name)->set(result, axes[i].values[chosen[i]]);
    // Each point takes one stretch of the flat table: with 2 factors, cell 3 has its values at 6
    // and 7.
    for (std::size_t f = 0; f < factorNames.size(); ++f)
        ParameterTable::find(factorNames[f])->set(result, pointValues[cell * factorNames.size() + f]);
    return result;
}

std::vector<std::string> ParameterGrid::assignments(std::uint64_t cell) const
{
    // The names and values pair up by position, which holds because values() itself walks through
    // columns().
    const std::vector<std::string> names = columns(), given = values(cell);
    std::vector<std::string> result;
    for (std::size_t i = 0; i < names.size(); ++i)
        result.push_back(names[i] + "=" + given[i]);
    return result;
}

std::vector<std::string> ParameterGrid::columns() const
{
    std::vector<std::string> names;
    // Going through the table, not through the settings, makes the order independent of the order
    // in which options were given.
    for (const ParameterTable::Parameter& parameter : ParameterTable::parameters())
    {
        const bool isFixed = std::any_of(fixed.begin(), fixed.end(),
                                         [&parameter](const auto& entry) { return entry.first == parameter.name; });
        const bool isVaried = std::any_of(axes.begin(), axes.end(),
                                          [&parameter](const Axis& axis) { return axis.name == parameter.name; });
        const bool isFactor = std::find(factorNames.begin(), factorNames.end(), parameter.name) != factorNames.end();
        if (isFixed || isVaried || isFactor)
            names.push_back(parameter.name);
    }
    return names;
}

std::vector<std::string> ParameterGrid::values(std::uint64_t cell) const
{
    const ColonyParameters chosen = parameters(cell);
    std::vector<std::string> result;
    for (const std::string& name : columns())
    {
        const ParameterTable::Parameter& parameter = *ParameterTable::find(name);
        // The value is read back from the finished parameters, so the text shows what the cell's
        // model settings hold and not what was typed.
        result.push_back(parameter.format(parameter.get(chosen)));
    }
    return result;
}
} // namespace orvik

/*
 * Turns the text of three design options into factors, a method with its size, and a seed, then
 * makes the design's points from them. Each parser returns an empty string on success or one line
 * saying what is wrong, and what it stores is shared by the later calls. The options may come in
 * any order, since the point count depends on both method and factors and is tested only in
 * check(). Generation draws points in unit coordinates first and scales them to the factors'
 * ranges afterwards.
 */
#include "experiment/DesignRequest.hpp"

#include "common/DecimalNumber.hpp"
#include "common/ParameterTable.hpp"
#include "experiment/DesignDraws.hpp"
#include "experiment/DesignFile.hpp"
#include "experiment/FactorScale.hpp"
#include "experiment/LatinHypercube.hpp"
#include "experiment/MorrisDesign.hpp"
#include "experiment/SobolDesign.hpp"

#include <limits>

namespace orvik
{
namespace
{
const char* const methods = "lhs:N, sobol:N, morris:R or morris:R:P";
} // namespace

// The factor is stored only after every test has passed, so a refused text leaves the list as it
// was. Factors keep the order they were given in, which is also the order of each point's values.
std::string DesignRequest::range(const std::string& text)
{
    const std::size_t equals = text.find('=');
    // The search starts at the equals sign, so a colon inside the name does not count as the
    // separator. A second colon after it, as in NAME=1:2:3, is refused.
    const std::size_t colon = text.find(':', equals == std::string::npos ? 0 : equals);
    if (equals == std::string::npos || colon == std::string::npos || text.find(':', colon + 1) != std::string::npos)
        return "'" + text + "' is not NAME=LO:HI";
    Design::Factor factor{text.substr(0, equals), 0, 0};
    const ParameterTable::Parameter* parameter = ParameterTable::find(factor.name);
    if (!parameter)
        return "'" + factor.name + "' is not a parameter; --list-parameters lists them";
    for (const Design::Factor& other : factors)
        if (other.name == factor.name)
            return factor.name + " has a range already";
    const std::string low = text.substr(equals + 1, colon - equals - 1), high = text.substr(colon + 1);
    if (std::string problem = ParameterTable::parse(factor.name, low, factor.low); !problem.empty())
        return problem;
    if (std::string problem = ParameterTable::parse(factor.name, high, factor.high); !problem.empty())
        return problem;
    // As the model holds them: two ends of one float are no range.
    factor.low = parameter->asUsed(factor.low);
    factor.high = parameter->asUsed(factor.high);
    // Compared after rounding to the model's precision: for a parameter held as a float,
    // 0.1:0.1000000001 is refused because both ends become the same float. The negated test also
    // refuses a NaN.
    if (!(factor.low < factor.high))
        return factor.name + ": '" + low + ":" + high + "' needs LO below HI" +
               (parameter->whole ? "" : ", as the model holds them");
    factors.push_back(factor);
    return {};
}

std::string DesignRequest::method(const std::string& text)
{
    const std::string wrong = "'" + text + "' is not " + methods;
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos)
        return wrong;
    const std::string name = text.substr(0, colon);
    std::string count = text.substr(colon + 1), levelText;
    // Only Morris takes a second number: morris:10:6 splits into count 10 and levels 6. For the
    // other methods a second colon stays in the count text.
    if (name == "morris")
        if (const std::size_t second = count.find(':'); second != std::string::npos)
        {
            levelText = count.substr(second + 1);
            count.resize(second);
        }
    if (name == "lhs")
        kind = Design::Method::lhs;
    else if (name == "sobol")
        kind = Design::Method::sobol;
    else if (name == "morris")
        kind = Design::Method::morris;
    else
        return wrong;
    const std::optional<std::uint64_t> n = DecimalNumber::parse(count, 1, DesignFile::maxPoints);
    if (!n)
        return "'" + text + "': " + (name == "morris" ? "R" : "N") + " needs a whole number from 1 to " +
               std::to_string(DesignFile::maxPoints);
    // Set back to the default on each call, so morris:10 given after morris:10:6 has 4 levels
    // again.
    levels = 4;
    // The test for a final colon sends morris:10: to the level parser with an empty text, instead
    // of quietly taking the default.
    if (!levelText.empty() || text.back() == ':')
    {
        const std::optional<std::uint64_t> p = DecimalNumber::parse(levelText, 2, MorrisDesign::mostLevels);
        if (!p || *p % 2 != 0)
            return "'" + text + "': P needs an even number of levels from 2 to " +
                   std::to_string(MorrisDesign::mostLevels);
        levels = static_cast<unsigned>(*p);
    }
    size = *n;
    methodGiven = true;
    return {};
}

std::string DesignRequest::seed(const std::string& text)
{
    const std::optional<std::uint64_t> value = DecimalNumber::parse(text, 0, std::numeric_limits<std::uint64_t>::max());
    if (!value)
        return "needs a whole number from 0 to 18446744073709551615, got '" + text + "'";
    seedValue = *value;
    return {};
}

// With 3 factors, lhs:40 makes 40 points, sobol:8 makes 8 * 5 = 40 (A, B and one block per
// factor), and morris:10 makes 10 * 4 = 40 (a start and one step per factor).
std::uint64_t DesignRequest::points() const
{
    const std::uint64_t k = factors.size();
    switch (kind)
    {
    case Design::Method::lhs:
        return size;
    case Design::Method::sobol:
        return size * (k + 2);
    case Design::Method::morris:
        return size * (k + 1);
    }
    return 0;
}

std::string DesignRequest::check(std::string* option) const
{
    const auto refused = [option](const char* about, std::string why) {
        if (option)
            *option = about;
        return why;
    };
    if (!methodGiven)
        return refused("--range", "the factors need a design: --design lhs:N, sobol:N or morris:R");
    if (factors.empty())
        return refused("--design", "a design needs its factors: --range NAME=LO:HI, once per factor");
    if (points() > DesignFile::maxPoints)
        return refused("--design", "the design has " + std::to_string(points()) + " points, more than " +
                                       std::to_string(DesignFile::maxPoints) + ", the most cells an experiment has");
    return {};
}

// `design` is assigned only at the end, so a refusal leaves the caller's object untouched.
std::string DesignRequest::generate(Design& design) const
{
    Design made;
    made.method = kind;
    made.size = size;
    made.levels = kind == Design::Method::morris ? levels : 4;
    made.seed = seedValue;
    made.factors = factors;
    DesignDraws draws(seedValue);
    switch (kind)
    {
    case Design::Method::lhs:
        made.points = LatinHypercube::units(size, factors.size(), draws);
        break;
    case Design::Method::sobol:
        made.points = SobolDesign::units(size, factors.size());
        break;
    case Design::Method::morris:
        made.points = MorrisDesign::units(size, factors.size(), levels, draws);
        break;
    }
    // Scaling overwrites the points in place, so the previous point's unit values must be kept
    // here to tell which factor moved.
    std::vector<double> units(factors.size()); // of the point before, for a Morris step
    for (Design::Point& point : made.points)
    {
        for (std::size_t f = 0; f < factors.size(); ++f)
        {
            // Row 0 starts a trajectory and has no step to test. For later rows, a changed unit
            // value with an unchanged scaled value means the step vanished in rounding. The look
            // back relies on a point's cell being its index in the list, and on the point before
            // being scaled already.
            const double unit = point.values[f];
            point.values[f] = FactorScale::value(factors[f], unit);
            // The factor this step moves must move as the model holds it too.
            if (kind == Design::Method::morris && point.row > 0 && unit != units[f] &&
                point.values[f] == made.points[point.cell - 1].values[f])
                return factors[f].name + ": a Morris step across its range gives one value as the model holds it; "
                                         "widen the range";
            units[f] = unit;
        }
    }
    design = std::move(made);
    return {};
}
} // namespace orvik

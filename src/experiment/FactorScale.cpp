/*
 * Turns a unit draw into a factor's value, stepped or continuous by its parameter's kind.
 */
#include "experiment/FactorScale.hpp"

#include "common/ParameterTable.hpp"

#include <algorithm>
#include <cmath>

namespace orvik
{
double FactorScale::value(const Design::Factor& factor, double unit)
{
    const ParameterTable::Parameter& parameter = *ParameterTable::find(factor.name);
    // From 2 to 4, a unit of 1 gives floor(5), brought back to 4.
    if (parameter.whole)
        return std::min(std::floor(factor.low + unit * (factor.high - factor.low + 1)), factor.high);
    return parameter.asUsed(factor.low + unit * (factor.high - factor.low));
}
} // namespace orvik

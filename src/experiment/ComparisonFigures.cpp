#include "experiment/ComparisonFigures.hpp"

#include <boost/math/distributions/students_t.hpp>

#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>
#include <string>

namespace orvik
{
std::optional<std::uint64_t> ComparisonFigures::Outcome::of(const SummaryTable::Row& row) const
{
    if (!row.ok())
        return std::nullopt;
    const std::optional<std::uint64_t>& figure = row.figures[outcome];
    switch (kind)
    {
    case Kind::count:
    case Kind::conditional:
        return figure;
    case Kind::reached:
        return figure ? 1 : 0;
    case Kind::restricted:
        return figure.value_or(row.ticks);
    }
    return std::nullopt;
}

ComparisonFigures::Estimate ComparisonFigures::estimate(const std::vector<double>& values)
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

double ComparisonFigures::meanOf(const std::vector<double>& values)
{
    double sum = 0;
    for (double value : values)
        sum += value;
    return sum / static_cast<double>(values.size());
}

void ComparisonFigures::write(std::ostream& out, std::optional<double> value, int decimals)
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
} // namespace orvik

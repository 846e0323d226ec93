#include "experiment/ComparisonFigures.hpp"

#include "experiment/ComparisonStatistics.hpp"

#include <boost/math/distributions/students_t.hpp>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>
#include <string>

namespace orvik
{
namespace
{
using Whole = ComparisonFigures::Whole;
__extension__ typedef unsigned __int128 WholeCount;

std::string wholeText(WholeCount value)
{
    std::string digits;
    do
    {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
        value /= 10;
    } while (value != 0);
    return digits;
}

// The mean of `values` as ComparisonFigures::write writes `mean`, their mean
// in double. Up to 2^53 the double is exact enough for three decimals, and
// its text is kept; beyond, a double no longer holds every count (the mean
// of counts of 2^64 - 1 would be written as 2^64), so the mean is taken from
// the values themselves, rounded half to even as the double's text is.
void writeMean(std::ostream& out, const std::vector<Whole>& values, std::optional<double> mean)
{
    constexpr Whole exactInDouble = Whole{1} << 53;
    Whole sum = 0;
    bool exact = true;
    for (const Whole value : values)
    {
        sum += value;
        exact = exact && value <= exactInDouble && -value <= exactInDouble && sum <= exactInDouble &&
                -sum <= exactInDouble;
    }
    if (!mean || exact)
        return ComparisonFigures::write(out, mean);
    const auto count = static_cast<WholeCount>(values.size());
    const auto size = static_cast<WholeCount>(sum < 0 ? -sum : sum);
    WholeCount whole = size / count;
    const WholeCount thousandths = size % count * 1000;
    WholeCount fraction = thousandths / count;
    const WholeCount rest = thousandths % count * 2;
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
} // namespace

std::optional<std::uint64_t> ComparisonFigures::Outcome::of(const SummaryTable::Row& row) const
{
    if (!row.ok())
        return std::nullopt;
    return from(row.figures[outcome], row.ticks);
}

std::optional<std::uint64_t> ComparisonFigures::Outcome::from(const std::optional<std::uint64_t>& figure,
                                                              std::uint64_t ticks) const
{
    switch (kind)
    {
    case Kind::count:
    case Kind::conditional:
        return figure;
    case Kind::reached:
        return figure ? 1 : 0;
    case Kind::restricted:
        return figure.value_or(ticks);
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

void ComparisonFigures::writeOwn(std::ostream& out, const Outcome& outcome, const Sample& own)
{
    out << ',' << own.seeds << ',';
    if (own.reached)
        out << *own.reached;
    const Estimate figures = estimate(own.values);
    if (own.whole.size() == own.values.size())
        writeMean(out, own.whole, figures.mean);
    else
        write(out, figures.mean);
    if (outcome.kind == Kind::reached)
    {
        // A share has the Wilson interval, which stays within 0 and 1; its sd would say nothing more.
        const std::optional<ComparisonStatistics::Interval> wilson =
            ComparisonStatistics::wilsonOfShares(own.shares, own.seeds);
        write(out, std::nullopt);
        write(out, wilson ? std::optional<double>(wilson->low) : std::nullopt);
        write(out, wilson ? std::optional<double>(wilson->high) : std::nullopt);
    }
    else
    {
        write(out, figures.sd);
        write(out, figures.low);
        write(out, figures.high);
    }
}

void ComparisonFigures::writePaired(std::ostream& out, const Outcome& outcome, const std::string& baseline,
                                    const Pairs& pairs, Line& line)
{
    const Estimate difference = estimate(pairs.differences);
    out << ',' << baseline << ',' << pairs.differences.size();
    if (pairs.wholeDifferences.size() == pairs.differences.size())
        writeMean(out, pairs.wholeDifferences, difference.mean);
    else
        write(out, difference.mean);
    if (outcome.kind == Kind::reached)
    {
        out << ",,";
        // The sign test of the differences: McNemar's exact test where each is 1, 0 or -1.
        if (!pairs.differences.empty())
        {
            const auto count = [&](auto sign) {
                return static_cast<std::size_t>(std::count_if(pairs.differences.begin(), pairs.differences.end(), sign));
            };
            line.p = ComparisonStatistics::mcnemarExact(count([](double d) { return d > 0; }),
                                                        count([](double d) { return d < 0; }));
        }
    }
    else
    {
        write(out, difference.low);
        write(out, difference.high);
        line.p = ComparisonStatistics::pairedT(pairs.differences);
        line.dz = ComparisonStatistics::effectDz(pairs.differences);
    }
    if (!pairs.differences.empty())
        if (const double base = meanOf(pairs.baseline); base != 0)
            line.relative = *difference.mean / base;
}

void ComparisonFigures::writeLines(std::ostream& out, const std::vector<Line>& lines)
{
    std::vector<std::optional<double>> p;
    for (const Line& line : lines)
        p.push_back(line.p);
    const std::vector<std::optional<double>> adjusted = ComparisonStatistics::holm(p);
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        const Line& line = lines[i];
        out << line.text;
        write(out, line.p, 6);
        write(out, adjusted[i], 6);
        write(out, line.relative);
        write(out, line.dz);
        out << ',';
        if (const std::optional<std::uint64_t> seeds = ComparisonStatistics::seedsFor80Power(line.dz))
            out << *seeds;
        out << '\n';
    }
}
} // namespace orvik

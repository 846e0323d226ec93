/*
 * Turns counts, paired differences and p-values into intervals, p-values, an effect size and a
 * seed count. No call leaves state behind, so the methods can be used in any order. Input that has
 * no defined answer gives nullopt. The t-test and the effect size take their mean and sd from one
 * helper, so both are absent for the same differences.
 */
#include "experiment/ComparisonStatistics.hpp"

#include <boost/math/distributions/binomial.hpp>
#include <boost/math/distributions/students_t.hpp>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace orvik
{
namespace
{
// In double throughout, as the intervals are: see CellComparison.
using InDouble = boost::math::policies::policy<boost::math::policies::promote_double<false>>;

struct Spread
{
    double mean = 0, sd = 0;
};

// The mean and sd of at least two values that are not all equal.
std::optional<Spread> spreadOf(const std::vector<double>& values)
{
    // Equality is tested on the values themselves, because rounding can hide it from the sd: the
    // mean of 0.1, 0.1, 0.1 comes out just above 0.1, which would leave a tiny sd above 0 to
    // divide by.
    if (values.size() < 2 ||
        std::all_of(values.begin(), values.end(), [&](double value) { return value == values.front(); }))
        return std::nullopt;
    const double n = static_cast<double>(values.size());
    Spread spread;
    spread.mean = std::accumulate(values.begin(), values.end(), 0.0) / n;
    double squares = 0;
    for (double value : values)
        squares += (value - spread.mean) * (value - spread.mean);
    // The sample sd divides by n - 1, at least 1 here: 1, 2, 3 have mean 2, squares 2 and sd 1.
    spread.sd = std::sqrt(squares / (n - 1));
    return spread;
}
} // namespace

std::optional<ComparisonStatistics::Interval> ComparisonStatistics::wilson(std::size_t reached, std::size_t count)
{
    return wilsonOfShares(static_cast<double>(reached), count);
}

std::optional<ComparisonStatistics::Interval> ComparisonStatistics::wilsonOfShares(double shares, std::size_t count)
{
    if (count == 0)
        return std::nullopt;
    const double n = static_cast<double>(count), k = shares, z2 = z975 * z975;
    const double centre = (k + z2 / 2) / (n + z2);
    // `shares` must lie in 0 .. count, or the root may be of a negative number. For 5 of 10 the
    // centre is 0.5 and half is about 0.263, so the interval is about 0.237 to 0.763.
    const double half = z975 / (n + z2) * std::sqrt(k * (n - k) / n + z2 / 4);
    // Rounding may put an end of 0 % or 100 % a hair outside.
    return Interval{std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

double ComparisonStatistics::mcnemarExact(std::size_t b, std::size_t c)
{
    if (b + c == 0)
        return 1;
    const boost::math::binomial_distribution<double, InDouble> discordant(static_cast<double>(b + c), 0.5);
    // With no effect a discordant pair falls either way with probability 1/2, so p is twice the
    // smaller count's lower tail. b = 1, c = 5 gives 2 * 7/64 = 0.21875; b = c = 1 would give 1.5,
    // hence the cap.
    return std::min(1.0, 2 * boost::math::cdf(discordant, static_cast<double>(std::min(b, c))));
}

std::optional<double> ComparisonStatistics::pairedT(const std::vector<double>& differences)
{
    const std::optional<Spread> spread = spreadOf(differences);
    if (!spread)
        return std::nullopt;
    const double n = static_cast<double>(differences.size());
    const double t = spread->mean / (spread->sd / std::sqrt(n));
    return studentTwoSided(t, n - 1);
}

double ComparisonStatistics::studentTwoSided(double t, double degrees)
{
    if (std::isinf(t))
        return 0;
    const boost::math::students_t_distribution<double, InDouble> distribution(degrees);
    // The complement computes the upper tail directly; 1 - cdf would lose a very small p-value to
    // rounding.
    return std::min(1.0, 2 * boost::math::cdf(boost::math::complement(distribution, std::fabs(t))));
}

std::optional<double> ComparisonStatistics::effectDz(const std::vector<double>& differences)
{
    const std::optional<Spread> spread = spreadOf(differences);
    if (!spread)
        return std::nullopt;
    return spread->mean / spread->sd;
}

std::optional<std::uint64_t> ComparisonStatistics::seedsFor80Power(std::optional<double> dz)
{
    if (!dz || *dz == 0)
        return std::nullopt;
    // Squaring drops the sign, so an effect either way needs the same seeds: a d_z of 0.5 or -0.5
    // gives 31.4, rounded up to 32.
    const double seeds = std::ceil(std::pow((z975 + z80) / *dz, 2));
    // A d_z so small that the count is beyond any experiment: no figure.
    if (!(seeds < 1e18))
        return std::nullopt;
    // Below 1e18 the count fits 64 bits, and the negated test above also stops a NaN.
    return static_cast<std::uint64_t>(seeds);
}

std::vector<std::optional<double>> ComparisonStatistics::holm(const std::vector<std::optional<double>>& p)
{
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < p.size(); ++i)
        if (p[i])
            order.push_back(i);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return *p[a] < *p[b]; });
    std::vector<std::optional<double>> adjusted(p.size());
    const std::size_t m = order.size();
    double running = 0;
    for (std::size_t rank = 0; rank < m; ++rank)
    {
        // The smallest p is multiplied by m, the next by m - 1, and so on; the running maximum
        // keeps a larger p from ending below a smaller one. 0.01, 0.03, 0.04 become 0.03, 0.06 and
        // 0.06, the last raised from 0.04. Absent p-values do not count in m.
        running = std::max(running, std::min(1.0, *p[order[rank]] * static_cast<double>(m - rank)));
        adjusted[order[rank]] = running;
    }
    return adjusted;
}
} // namespace orvik

#ifndef ORVIK_COMPARISON_STATISTICS_HPP
#define ORVIK_COMPARISON_STATISTICS_HPP

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace orvik
{
// The tests and figures a comparison gives beside its means and intervals:
// the Wilson interval of a share, McNemar's exact test of paired shares, the
// paired t-test, Holm's adjustment of a family of p-values, and the seeds a
// paired t-test needs to see an effect of a given size. docs/parameters.md
// gives each formula with a case worked by hand.
class ComparisonStatistics
{
public:
    // The normal quantiles of a two-sided 5 % test and of 80 % power.
    static constexpr double z975 = 1.959964;
    static constexpr double z80 = 0.841621;

    struct Interval
    {
        double low = 0, high = 0;
    };

    // The 95 % Wilson score interval of `reached` out of `count`; none of no count.
    static std::optional<Interval> wilson(std::size_t reached, std::size_t count);
    // The same of seeds each of which reached it in a share of its runs,
    // `shares` their sum: with shares between 0 and 1 rather than 0 or 1 the
    // interval is wider than it need be, never narrower.
    static std::optional<Interval> wilsonOfShares(double shares, std::size_t count);
    // McNemar's exact two-sided p-value of b pairs that saw the event in the
    // cell only and c in the baseline only; 1 when no pair is discordant.
    static double mcnemarExact(std::size_t b, std::size_t c);
    // The two-sided paired t-test's p-value of the differences; none with
    // fewer than two or when they are all equal (no spread to test against).
    static std::optional<double> pairedT(const std::vector<double>& differences);
    // The two-sided p-value of a Student t statistic on `degrees` degrees of
    // freedom (more than 0): 0 of an infinite t.
    static double studentTwoSided(double t, double degrees);
    // The differences' mean over their sd; none where pairedT has none.
    static std::optional<double> effectDz(const std::vector<double>& differences);
    // ⌈((z975 + z80) / d_z)²⌉; none of a d_z that is none or 0.
    static std::optional<std::uint64_t> seedsFor80Power(std::optional<double> dz);
    // Holm's step-down adjustment of every p-value given, each in its place.
    static std::vector<std::optional<double>> holm(const std::vector<std::optional<double>>& p);
};
} // namespace orvik

#endif

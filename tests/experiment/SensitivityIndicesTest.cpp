#include "experiment/BootstrapDraws.hpp"
#include "experiment/Design.hpp"
#include "experiment/MorrisEffects.hpp"
#include "experiment/RankCorrelation.hpp"
#include "experiment/SensitivityAnalysis.hpp"
#include "experiment/SobolIndices.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

using namespace orvik;

namespace
{
Design::Point point(std::uint64_t cell, const std::string& role, std::uint64_t row, std::vector<double> values)
{
    return Design::Point{cell, role, row, std::move(values)};
}

Design designOf(Design::Method method, std::vector<std::string> factors, std::vector<Design::Point> points)
{
    Design design;
    design.method = method;
    for (std::string& name : factors)
        design.factors.push_back({std::move(name), 0, 0});
    design.points = std::move(points);
    return design;
}

const SensitivityIndex& find(const std::vector<SensitivityIndex>& rows, const std::string& parameter,
                             const std::string& index)
{
    for (const SensitivityIndex& row : rows)
        if (row.parameter == parameter && row.index == index)
            return row;
    throw std::logic_error("no " + index + " of " + parameter);
}

// Two base rows of two factors, the points out of their usual order: the
// arrangement goes by role and row, not by where a point is.
Design smallSobol()
{
    return designOf(Design::Method::sobol, {"x", "y"},
                    {point(0, "AB2", 1, {0, 0}), point(1, "A", 0, {0, 0}), point(2, "B", 0, {0, 0}),
                     point(3, "AB1", 0, {0, 0}), point(4, "AB2", 0, {0, 0}), point(5, "A", 1, {0, 0}),
                     point(6, "B", 1, {0, 0}), point(7, "AB1", 1, {0, 0})});
}
} // namespace

TEST(BootstrapDraws, SameWordsAndIndicesEverywhere)
{
    // SplitMix64 from 0: the reference implementation's first words.
    BootstrapDraws words(0);
    EXPECT_EQ(words.next(), 0xe220a8397b1dcdafULL);
    EXPECT_EQ(words.next(), 0x6e789e6aa1b965f4ULL);
    EXPECT_EQ(words.next(), 0x06c45d188009454fULL);
    // The word's top 53 bits as a fraction, and that times n as the index.
    BootstrapDraws draws(0);
    EXPECT_DOUBLE_EQ(draws.unit(), static_cast<double>(0xe220a8397b1dcdafULL >> 11) / 9007199254740992.0);
    EXPECT_EQ(draws.index(10), 4u); // 0x6e78... / 2^64 = 0.4315...
    EXPECT_EQ(draws.index(1), 0u);
    BootstrapDraws many;
    for (int i = 0; i < 10000; ++i)
        ASSERT_LT(many.index(7), 7u);
}

TEST(BootstrapDraws, PercentilesBetweenOrderStatistics)
{
    std::vector<double> hundred(101);
    std::iota(hundred.begin(), hundred.end(), 0.0);
    std::reverse(hundred.begin(), hundred.end());
    const auto interval = BootstrapDraws::percentile95(hundred);
    ASSERT_TRUE(interval);
    EXPECT_DOUBLE_EQ(interval->low, 2.5);
    EXPECT_DOUBLE_EQ(interval->high, 97.5);
    std::vector<double> one{4};
    EXPECT_DOUBLE_EQ(BootstrapDraws::percentile95(one)->low, 4);
    std::vector<double> empty;
    EXPECT_FALSE(BootstrapDraws::percentile95(empty));
}

TEST(SobolIndices, WorkedByHand)
{
    // Cells 1, 5 are A (1, 3); 2, 6 B (2, 5); 3, 7 AB1 (2, 3); 4, 0 AB2 (1, 6).
    // A and B: 1, 3, 2, 5, mean 2.75, V = 8.75 / 4 = 2.1875.
    // S1_x = mean(2 (2 - 1), 5 (3 - 3)) / V = 1 / 2.1875 = 0.457143
    // S1_y = mean(2 (1 - 1), 5 (6 - 3)) / V = 7.5 / 2.1875 = 3.428571
    // ST_x = mean((1 - 2)², (3 - 3)²) / 2V = 0.5 / 4.375 = 0.114286
    // ST_y = mean((1 - 1)², (3 - 6)²) / 2V = 4.5 / 4.375 = 1.028571
    SobolIndices sobol;
    ASSERT_FALSE(SobolIndices::arrange(smallSobol(), sobol));
    const std::vector<double> values{6, 1, 2, 2, 1, 3, 5, 3};
    const std::vector<SensitivityIndex> rows = sobol.indices(values, 200);
    EXPECT_NEAR(*find(rows, "x", "S1").value, 1 / 2.1875, 1e-12);
    EXPECT_NEAR(*find(rows, "y", "S1").value, 7.5 / 2.1875, 1e-12);
    EXPECT_NEAR(*find(rows, "x", "ST").value, 0.5 / 4.375, 1e-12);
    EXPECT_NEAR(*find(rows, "y", "ST").value, 4.5 / 4.375, 1e-12);
    // A resample of one row twice has V > 0 still; one of either row alone
    // gives row 0's or row 1's figures, so every interval lies within theirs.
    for (const SensitivityIndex& row : rows)
    {
        ASSERT_TRUE(row.interval) << row.parameter << " " << row.index;
        EXPECT_LE(row.interval->low, row.interval->high);
    }
    // Two draws of the same analysis agree to the bit: the engine is the analysis's own.
    const std::vector<SensitivityIndex> again = sobol.indices(values, 200);
    for (std::size_t r = 0; r < rows.size(); ++r)
        EXPECT_EQ(rows[r].interval->low, again[r].interval->low);
}

TEST(SobolIndices, OutcomeThatNeverVariesHasNoIndex)
{
    SobolIndices sobol;
    ASSERT_FALSE(SobolIndices::arrange(smallSobol(), sobol));
    for (const SensitivityIndex& row : sobol.indices(std::vector<double>(8, 7.0), 50))
    {
        EXPECT_FALSE(row.value);
        EXPECT_FALSE(row.interval);
    }
}

TEST(MorrisEffects, WorkedByHand)
{
    // P = 4: Delta = 4 / 6 = 2/3. T1: x rises (f 1 -> 3), EE_x = 2 / (2/3) = 3;
    // y falls (3 -> 2), EE_y = -1 / (-2/3) = 1.5. T2: y falls (5 -> 4),
    // EE_y = 1.5; x falls (4 -> 7), EE_x = 3 / (-2/3) = -4.5.
    // x: mu = -0.75, mu* = 3.75, sigma = 7.5 / sqrt 2; y: 1.5, 1.5, 0.
    // The steps are listed out of order: they are taken by their row.
    const Design design = designOf(Design::Method::morris, {"x", "y"},
                                   {point(0, "T1", 2, {2, -1}), point(1, "T1", 0, {0, 0}), point(2, "T1", 1, {2, 0}),
                                    point(3, "T2", 0, {9, 9}), point(4, "T2", 1, {9, 3}), point(5, "T2", 2, {3, 3})});
    MorrisEffects morris;
    ASSERT_FALSE(MorrisEffects::arrange(design, 4, morris));
    const std::vector<double> values{2, 1, 3, 5, 4, 7};
    const std::vector<SensitivityIndex> rows = morris.indices(values, 100);
    EXPECT_NEAR(*find(rows, "x", "mu").value, -0.75, 1e-12);
    EXPECT_NEAR(*find(rows, "x", "mu_star").value, 3.75, 1e-12);
    EXPECT_NEAR(*find(rows, "x", "sigma").value, 7.5 / std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(*find(rows, "y", "mu").value, 1.5, 1e-12);
    EXPECT_NEAR(*find(rows, "y", "mu_star").value, 1.5, 1e-12);
    EXPECT_NEAR(*find(rows, "y", "sigma").value, 0.0, 1e-12);
    // Resampled trajectories: x's mu* is 3, 3.75 or 4.5, never outside.
    const auto& star = find(rows, "x", "mu_star").interval;
    ASSERT_TRUE(star);
    EXPECT_GE(star->low, 3.0);
    EXPECT_LE(star->high, 4.5);
    // P = 2: Delta = 1, every effect 2/3 of what it is at P = 4; no resample, no interval.
    MorrisEffects coarse;
    ASSERT_FALSE(MorrisEffects::arrange(design, 2, coarse));
    EXPECT_NEAR(*find(coarse.indices(values, 0), "x", "mu_star").value, 3.75 * 2 / 3, 1e-12);
    EXPECT_FALSE(find(coarse.indices(values, 0), "x", "mu_star").interval);
}

TEST(RankCorrelation, RanksShareTies)
{
    EXPECT_EQ(RankCorrelation::ranks({3, 1, 3, 2}), (std::vector<double>{3.5, 1, 3.5, 2}));
    EXPECT_EQ(RankCorrelation::ranks({5, 5, 5}), (std::vector<double>{2, 2, 2}));
}

TEST(RankCorrelation, WorkedByHand)
{
    // Ranks x1 1..5, x2 2 1 4 3 5, y 1 3 2 5 4. Regressing on x2 (slope 0.8
    // for x1, 0.7 for y) leaves x1: -1.2 0.6 -0.8 1.0 0.4 and
    // y: -1.7 0.6 -1.3 2.0 0.4; their correlation is
    // 5.6 / sqrt(3.6 * 9.1) = 0.978399. On x1 the same gives x2 -17/18.
    // n - 2 - p = 2 degrees, where the t distribution's two-sided p is
    // 1 - |t| / sqrt(t² + 2): t = 6.693280, p = 0.021601; t = -4.063777, p = 0.055556.
    const Design design = designOf(Design::Method::lhs, {"x1", "x2"},
                                   {point(0, "LHS", 0, {10, 0.2}), point(1, "LHS", 1, {20, 0.1}),
                                    point(2, "LHS", 2, {30, 0.4}), point(3, "LHS", 3, {40, 0.3}),
                                    point(4, "LHS", 4, {50, 0.5})});
    RankCorrelation lhs;
    ASSERT_FALSE(RankCorrelation::arrange(design, lhs));
    // Any values of the same order: only ranks count.
    const std::vector<SensitivityIndex> rows = lhs.indices({-3, 8, 1, 100, 9}, 100);
    EXPECT_NEAR(*find(rows, "x1", "PRCC").value, 0.978399, 1e-6);
    EXPECT_NEAR(*find(rows, "x2", "PRCC").value, -17.0 / 18, 1e-12);
    EXPECT_NEAR(*find(rows, "x1", "p_value").value, 0.021601, 1e-6);
    EXPECT_NEAR(*find(rows, "x2", "p_value").value, 0.055556, 1e-6);
    EXPECT_FALSE(find(rows, "x1", "p_value").interval);
    ASSERT_TRUE(find(rows, "x1", "PRCC").interval);
    EXPECT_GE(find(rows, "x1", "PRCC").interval->low, -1.0);
    EXPECT_LE(find(rows, "x1", "PRCC").interval->high, 1.0);
}

TEST(RankCorrelation, NoValueWithoutDegreesOrSpread)
{
    // One factor: the PRCC is Spearman's rho, here -1 (p 0: t is infinite).
    EXPECT_NEAR(*RankCorrelation::prcc({{1, 2, 3}}, {3, 2, 1})[0], -1, 1e-12);
    // Two factors need four points; an outcome or factor that never varies
    // and collinear factors have none.
    EXPECT_FALSE(RankCorrelation::prcc({{1, 2, 3}, {3, 1, 2}}, {1, 2, 3})[0]);
    EXPECT_FALSE(RankCorrelation::prcc({{1, 2, 3, 4}}, {5, 5, 5, 5})[0]);
    EXPECT_FALSE(RankCorrelation::prcc({{1, 2, 3, 4, 5}, {2, 4, 6, 8, 10}}, {1, 3, 2, 5, 4})[0]);
    // An outcome that is x1's order exactly: x1's PRCC is 1; x1 explains it
    // whole, leaving x2 nothing to correlate with.
    const auto exact = RankCorrelation::prcc({{1, 2, 3, 4, 5}, {2, 1, 4, 3, 5}}, {10, 20, 30, 40, 50});
    ASSERT_TRUE(exact[0]);
    EXPECT_NEAR(*exact[0], 1, 1e-12);
    EXPECT_FALSE(exact[1]);
}

TEST(SensitivityAnalysis, DesignsThatAreNotTheirMethod)
{
    struct Case
    {
        const char* what;
        Design design;
        const char* reason;
    };
    Design twice = smallSobol();
    twice.points[0].role = "AB1";
    Design stranger = smallSobol();
    stranger.points[0].role = "AB3";
    Design beyond = smallSobol();
    beyond.points[0].row = ~std::uint64_t{0};
    Design short1 = smallSobol();
    short1.points.pop_back();
    Design values = smallSobol();
    values.points[2].values.pop_back();
    const std::vector<Case> cases = {
        {"a point twice", twice, "cells 0 and 7 are both AB1 of base row 1"},
        {"a role beyond the factors", stranger, "cell 0 has the role 'AB3', which is no role of a Sobol design of 2 factors"},
        {"a row of 2^64 - 1", beyond, "cell 0 has the base row 18446744073709551615, beyond the design's 2"},
        {"a point missing", short1, "a Sobol design of 2 factors has 4 points a base row"},
        {"a value missing", values, "cell 2 has 1 values for 2 factors"},
        {"steps changing two factors", designOf(Design::Method::morris, {"x", "y"},
                                                {point(0, "T1", 0, {0, 0}), point(1, "T1", 1, {1, 1}),
                                                 point(2, "T1", 2, {1, 2})}),
         "step 1 of trajectory T1 (cell 1) changes 2 factors"},
        {"a factor changed twice", designOf(Design::Method::morris, {"x", "y"},
                                            {point(0, "T1", 0, {0, 0}), point(1, "T1", 1, {1, 0}),
                                             point(2, "T1", 2, {2, 0})}),
         "step 2 of trajectory T1 (cell 2) changes 'x' a second time"},
        {"a trajectory short of a step", designOf(Design::Method::morris, {"x", "y"},
                                                  {point(0, "T1", 0, {0, 0}), point(1, "T1", 1, {1, 0})}),
         "trajectory T1 has 2 points, not 3"},
        {"an LHS point of another role", designOf(Design::Method::lhs, {"x"}, {point(0, "A", 0, {0})}),
         "cell 0 has the role 'A', where every point of a Latin hypercube is LHS"},
        {"no point", designOf(Design::Method::lhs, {"x"}, {}), "the design has no point"},
    };
    for (const Case& c : cases)
    {
        SensitivityAnalysis analysis;
        const Problem problem = SensitivityAnalysis::of(c.design, 4, analysis);
        ASSERT_TRUE(problem) << c.what;
        EXPECT_NE(problem.reason().find(c.reason), std::string::npos) << c.what << ": " << problem.reason();
    }
    SensitivityAnalysis analysis;
    EXPECT_FALSE(SensitivityAnalysis::of(smallSobol(), 4, analysis));
    Design morris = designOf(Design::Method::morris, {"x"}, {point(0, "T1", 0, {0}), point(1, "T1", 1, {1})});
    EXPECT_NE(SensitivityAnalysis::of(morris, 1, analysis).reason().find("at least 2 levels"), std::string::npos);
}

TEST(SensitivityAnalysis, CsvRows)
{
    std::ostringstream out;
    out.imbue(std::locale(std::locale::classic(), new std::numpunct<char>()));
    SensitivityAnalysis::writeHeader(out);
    SensitivityAnalysis::writeRows(out, "meals",
                                   {{"hunger.interval", "sobol", "S1", 0.123456789, ComparisonStatistics::Interval{-0.0, 1234567.0}},
                                    {"hunger.interval", "sobol", "ST", std::nullopt, std::nullopt}});
    EXPECT_EQ(out.str(), "outcome,parameter,method,index,value,ci95_low,ci95_high\n"
                         "meals,hunger.interval,sobol,S1,0.123457,0,1.23457e+06\n"
                         "meals,hunger.interval,sobol,ST,,,\n");
}

/*
 * Checks how experiment designs are made, from points in the unit cube up to the text of a design
 * file. The Latin hypercube, Sobol and Morris generators are tested on raw unit points, and the
 * scaling from a unit value to a factor's value on its own. The request tests then go through the
 * text a user gives: ranges, a method and a seed are parsed one by one, check() judges the request
 * as a whole, and generate() fills the design. A parsing step answers with an empty string when it
 * accepts its text and with the refusal otherwise, so most expectations compare messages.
 */
#include "experiment/DesignDraws.hpp"
#include "experiment/DesignFile.hpp"
#include "experiment/DesignRequest.hpp"
#include "experiment/FactorScale.hpp"
#include "experiment/LatinHypercube.hpp"
#include "experiment/MorrisDesign.hpp"
#include "experiment/SobolDesign.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace orvik;

namespace
{
TEST(LatinHypercube, HitsEveryStratumOfEveryFactorOnce)
{
    DesignDraws draws(7);
    constexpr std::uint64_t n = 13;
    // With 13 points a factor's range splits into 13 strata of width 1/13, and a value v lies in
    // stratum floor(v * 13): 0.5 gives 6.5, so stratum 6. Thirteen points in 13 different strata
    // leave none empty and none hit twice.
    const std::vector<Design::Point> points = LatinHypercube::units(n, 4, draws);
    ASSERT_EQ(points.size(), n);
    for (std::size_t f = 0; f < 4; ++f)
    {
        std::set<std::uint64_t> strata;
        for (const Design::Point& point : points)
        {
            // The bounds are asserted before the cast: a value of 1.0 would count as a fourteenth
            // stratum, numbered 13, and could hide a missed one, and converting a value of -1 or
            // below to an unsigned type is undefined.
            ASSERT_GE(point.values[f], 0.0);
            ASSERT_LT(point.values[f], 1.0);
            strata.insert(static_cast<std::uint64_t>(std::floor(point.values[f] * n)));
        }
        EXPECT_EQ(strata.size(), n) << "factor " << f;
    }
    for (std::uint64_t p = 0; p < n; ++p)
    {
        EXPECT_EQ(points[p].role, "LHS");
        EXPECT_EQ(points[p].row, p);
        EXPECT_EQ(points[p].cell, p);
    }
}

TEST(SobolDesign, TakesColumnIOfEachABiFromBAndTheRestFromA)
{
    constexpr std::uint64_t n = 8;
    constexpr std::size_t k = 3;
    const std::vector<Design::Point> points = SobolDesign::units(n, k);
    // The points come in blocks of n rows: A, then B, then one AB block per factor. Here that is 8
    // * (3 + 2) = 40 points, and row 7 of AB3 is point 4 * 8 + 7 = 39.
    ASSERT_EQ(points.size(), n * (k + 2));
    const auto at = [&](std::uint64_t block, std::uint64_t row) -> const Design::Point& {
        return points[block * n + row];
    };
    for (std::uint64_t r = 0; r < n; ++r)
    {
        EXPECT_EQ(at(0, r).role, "A");
        EXPECT_EQ(at(1, r).role, "B");
        // The sequence's all-zero first point is left out: its next, the
        // centre, is both A's and B's row 0.
        EXPECT_NE(at(0, r).values, std::vector<double>(k, 0.0)) << r;
        // A and B are equal in row 0, so only the later rows can show which of the two an AB
        // column was taken from.
        if (r > 0)
        {
            EXPECT_NE(at(0, r).values, at(1, r).values) << r;
        }
        for (std::size_t i = 0; i < k; ++i)
        {
            // Blocks 0 and 1 are A and B, so factor i has block 2 + i, while the role counts from
            // 1: i = 0 is block 2, named AB1.
            const Design::Point& ab = at(2 + i, r);
            EXPECT_EQ(ab.role, "AB" + std::to_string(i + 1));
            EXPECT_EQ(ab.row, r);
            for (std::size_t f = 0; f < k; ++f)
                EXPECT_EQ(ab.values[f], (f == i ? at(1, r) : at(0, r)).values[f]) << "AB" << i + 1 << " row " << r;
        }
    }
    // The cell number runs on through the blocks, unlike the row, which starts again at 0 in each.
    for (std::size_t p = 0; p < points.size(); ++p)
        EXPECT_EQ(points[p].cell, p);
}

TEST(MorrisDesign, MovesOneFactorByDeltaAtEachStepAndEveryFactorOnce)
{
    for (const unsigned levels : {2u, 4u, 6u})
    {
        DesignDraws draws(3);
        constexpr std::size_t k = 5;
        const std::vector<Design::Point> points = MorrisDesign::units(20, k, levels, draws);
        // Each of the 20 trajectories is a start and one step per factor, k + 1 = 6 points, stored
        // one after another: step s of trajectory t is point t * 6 + s.
        ASSERT_EQ(points.size(), 20 * (k + 1));
        const double delta = MorrisDesign::delta(levels);
        for (std::size_t t = 0; t < 20; ++t)
        {
            // Each step may change one factor only, so five steps that moved five different
            // factors moved each of them exactly once.
            std::set<std::size_t> moved;
            for (std::size_t s = 0; s <= k; ++s)
            {
                const Design::Point& point = points[t * (k + 1) + s];
                EXPECT_EQ(point.role, "T" + std::to_string(t + 1));
                EXPECT_EQ(point.row, s);
                for (const double value : point.values)
                {
                    // On the grid of P levels.
                    const double level = value * (levels - 1);
                    // Four levels are 0, 1/3, 2/3 and 1, which times 3 are whole numbers. Thirds
                    // have no exact double, hence the tolerance.
                    EXPECT_NEAR(level, std::round(level), 1e-9);
                    EXPECT_GE(value, 0.0);
                    EXPECT_LE(value, 1.0);
                }
                // A trajectory's first point has no step before it. Going on would compare it with
                // the end of the previous trajectory or, for the very first point, index before
                // the start of the vector.
                if (s == 0)
                    continue;
                const Design::Point& before = points[t * (k + 1) + s - 1];
                std::vector<std::size_t> changed;
                // A factor that did not move must keep exactly the same double, so the comparison
                // has no tolerance; only the length of the move is allowed a rounding error.
                for (std::size_t f = 0; f < k; ++f)
                    if (point.values[f] != before.values[f])
                    {
                        changed.push_back(f);
                        EXPECT_NEAR(std::abs(point.values[f] - before.values[f]), delta, 1e-12);
                    }
                // This must stop the test on failure, since front() below is undefined on an empty
                // vector.
                ASSERT_EQ(changed.size(), 1u) << "P " << levels << ", T" << t + 1 << " step " << s;
                moved.insert(changed.front());
            }
            EXPECT_EQ(moved.size(), k);
        }
    }
}

TEST(FactorScale, GivesEachWholeValueAnEqualShareWithHighIncluded)
{
    // Both ends count, so 10 to 12 are three whole values with a third of the unit range each:
    // 0.3333 * 3 is just below 1 and stays at 10, 0.3334 * 3 is just above and gives 11. A unit of
    // exactly 1 must give 12, not a fourth value.
    const Design::Factor ants{"world.starting_ants.min", 10, 12};
    struct Case
    {
        double unit, value;
    };
    const Case cases[] = {{0, 10}, {0.3333, 10}, {0.3334, 11}, {0.6666, 11}, {0.6667, 12}, {0.999999, 12}, {1, 12}};
    for (const Case& c : cases)
        EXPECT_EQ(FactorScale::value(ants, c.unit), c.value) << c.unit;
    // A real one as the model holds it: a float.
    const Design::Factor speed{"ant.speed", 1, 2};
    // 1.1f widened to double is about 1.10000002, so comparing with the double literal 1.1 would
    // fail.
    EXPECT_EQ(FactorScale::value(speed, 0.1), static_cast<double>(1.1f));
    EXPECT_EQ(FactorScale::value(speed, 1), 2.0);
}

// Takes a request through its full order of calls, expecting success at each. The checks are
// EXPECT because ASSERT needs a function returning void, so after a failure the remaining steps
// still run.
Design generated(const std::vector<std::string>& ranges, const std::string& method, const std::string& seed)
{
    DesignRequest request;
    for (const std::string& range : ranges)
        EXPECT_EQ(request.range(range), "");
    EXPECT_EQ(request.method(method), "");
    EXPECT_EQ(request.seed(seed), "");
    EXPECT_EQ(request.check(), "");
    Design design;
    EXPECT_EQ(request.generate(design), "");
    return design;
}

// With three factors a sobol:N design has N * 5 points and a morris:R design R * 4.
const std::vector<std::string> threeFactors = {"ant.speed=1:4", "hunger.interval=100:300",
                                               "world.rocks.min=0:3"};

TEST(DesignRequest, GivesTheSameDesignForASeedAndAnotherForAnother)
{
    for (const std::string method : {"lhs:20", "morris:10", "morris:10:6"})
    {
        const Design first = generated(threeFactors, method, "5");
        const Design again = generated(threeFactors, method, "5");
        const Design other = generated(threeFactors, method, "6");
        ASSERT_EQ(first.points.size(), other.points.size()) << method;
        // One differing point is enough: two seeds may well share some points, above all on
        // Morris's coarse grid.
        bool differs = false;
        for (std::size_t p = 0; p < first.points.size(); ++p)
        {
            EXPECT_EQ(first.points[p].values, again.points[p].values) << method;
            differs = differs || first.points[p].values != other.points[p].values;
        }
        EXPECT_TRUE(differs) << method;
    }
    // A Sobol sequence draws nothing: the seed is recorded, the points are the same.
    const Design sobol = generated(threeFactors, "sobol:8", "5");
    const Design otherSobol = generated(threeFactors, "sobol:8", "6");
    EXPECT_EQ(sobol.points.size(), 8u * 5);
    for (std::size_t p = 0; p < sobol.points.size(); ++p)
        EXPECT_EQ(sobol.points[p].values, otherSobol.points[p].values);
}

TEST(DesignRequest, MakesDesignsTheFileReaderTakesBack)
{
    // The last method sets P to 2, the fewest levels accepted.
    for (const std::string method : {"lhs:9", "sobol:16", "morris:6", "morris:4:2"})
    {
        const Design design = generated(threeFactors, method, "11");
        std::ostringstream text;
        DesignFile::write(design, text);
        std::istringstream in(text.str());
        Design back;
        const Problem problem = DesignFile::read(in, "d.csv", back);
        ASSERT_FALSE(problem) << method << ": " << problem.reason();
        EXPECT_EQ(back.method, design.method) << method;
        EXPECT_EQ(back.size, design.size) << method;
        ASSERT_EQ(back.points.size(), design.points.size()) << method;
        for (std::size_t p = 0; p < back.points.size(); ++p)
        {
            // Exact equality: the file has to carry enough digits for each double to be read back
            // unchanged.
            EXPECT_EQ(back.points[p].values, design.points[p].values) << method << " point " << p;
            for (std::size_t f = 0; f < design.factors.size(); ++f)
            {
                EXPECT_GE(back.points[p].values[f], design.factors[f].low);
                EXPECT_LE(back.points[p].values[f], design.factors[f].high);
            }
        }
    }
}

TEST(DesignRequest, RefusesRangesMethodsAndSeedsThatMakeNoDesign)
{
    struct Case
    {
        std::vector<std::string> ranges;
        std::string method, seed;
        std::string message;
    };
    // The less obvious rows: 3.5 and 3.50000001 differ as doubles but round to the same float; 3
    // levels are within the limits but odd, 1002 even but too many; the last seed is 2^64, one
    // more than the largest accepted.
    const Case cases[] = {
        {{"ant.speed"}, "", "", "'ant.speed' is not NAME=LO:HI"},
        {{"ant.speed=1:2:3"}, "", "", "'ant.speed=1:2:3' is not NAME=LO:HI"},
        {{"ant.sped=1:2"}, "", "", "'ant.sped' is not a parameter; --list-parameters lists them"},
        {{"ant.speed=1:2", "ant.speed=2:3"}, "", "", "ant.speed has a range already"},
        {{"ant.speed=0:2"}, "", "", "ant.speed: '0' is not a number from 0.5 to 29.99"},
        {{"ant.speed=1:30"}, "", "", "ant.speed: '30' is not a number from 0.5 to 29.99"},
        {{"hunger.interval=1.5:3"}, "", "", "hunger.interval: '1.5' is not a whole number from 1 to 1000000"},
        {{"hunger.interval=3:3"}, "", "", "hunger.interval: '3:3' needs LO below HI"},
        {{"hunger.interval=4:3"}, "", "", "hunger.interval: '4:3' needs LO below HI"},
        {{"ant.speed=3.5:3.50000001"}, "", "", "ant.speed: '3.5:3.50000001' needs LO below HI, as the model holds them"},
        {{}, "lhs", "", "'lhs' is not lhs:N, sobol:N, morris:R or morris:R:P"},
        {{}, "grid:4", "", "'grid:4' is not lhs:N"},
        {{}, "lhs:0", "", "'lhs:0': N needs a whole number from 1 to 100000"},
        {{}, "sobol:-1", "", "'sobol:-1': N needs a whole number"},
        {{}, "lhs:4:2", "", "'lhs:4:2': N needs a whole number"},
        {{}, "morris:x", "", "'morris:x': R needs a whole number"},
        {{}, "morris:4:3", "", "'morris:4:3': P needs an even number of levels from 2 to 1000"},
        {{}, "morris:4:", "", "'morris:4:': P needs an even number"},
        {{}, "morris:4:1002", "", "'morris:4:1002': P needs an even number"},
        {{}, "", "-1", "needs a whole number from 0 to 18446744073709551615, got '-1'"},
        {{}, "", "18446744073709551616", "needs a whole number from 0 to 18446744073709551615"},
    };
    for (const Case& c : cases)
    {
        DesignRequest request;
        std::string message;
        // The first refusal is kept and the later steps are skipped. The repeated ant.speed case
        // relies on its first range being accepted, so that the second is the one refused.
        for (const std::string& range : c.ranges)
            if (message.empty())
                message = request.range(range);
        if (message.empty() && !c.method.empty())
            message = request.method(c.method);
        if (message.empty() && !c.seed.empty())
            message = request.seed(c.seed);
        // Only the beginning is compared, so the table may give a message cut short.
        EXPECT_EQ(message.substr(0, c.message.size()), c.message) << message;
    }
}

TEST(DesignRequest, RefusesADesignWithoutFactorsOrMethodOrBeyondTheMostCells)
{
    struct Case
    {
        std::vector<std::string> ranges;
        std::string method;
        std::string option, message;
    };
    // The limit is on points, not on N or R. With two factors sobol:25000 has 25000 * 4 = 100000
    // points and just fits, 25001 gives 100004, and morris:33334 gives 33334 * 3 = 100002.
    const Case cases[] = {
        {{"ant.speed=1:2"}, "", "--range", "the factors need a design"},
        {{}, "lhs:4", "--design", "a design needs its factors"},
        {{"ant.speed=1:2"}, "lhs:100000", "", ""},
        {{"ant.speed=1:2", "hunger.interval=1:9"}, "sobol:25000", "", ""},
        {{"ant.speed=1:2", "hunger.interval=1:9"}, "sobol:25001", "--design",
         "the design has 100004 points, more than 100000, the most cells an experiment has"},
        {{"ant.speed=1:2", "hunger.interval=1:9"}, "morris:33334", "--design", "the design has 100002 points"},
    };
    for (const Case& c : cases)
    {
        DesignRequest request;
        for (const std::string& range : c.ranges)
        {
            // Each part is accepted by itself here; what the table refuses shows only when check()
            // sees them together.
            ASSERT_EQ(request.range(range), "");
        }
        if (!c.method.empty())
        {
            ASSERT_EQ(request.method(c.method), "");
        }
        std::string option;
        const std::string message = request.check(&option);
        EXPECT_EQ(message.substr(0, c.message.size()), c.message) << message;
        // An empty expected text is a prefix of anything, so the comparison above cannot fail for
        // the accepted designs; this one does if they get a message.
        EXPECT_EQ(message.empty(), c.message.empty()) << message;
        EXPECT_EQ(option, c.option) << message;
    }
}
} // namespace

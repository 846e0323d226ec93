#include "experiment/DesignFile.hpp"
#include "support/ScratchDirectory.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using namespace orvik;

namespace
{
Problem readText(const std::string& text, Design& design)
{
    std::istringstream in(text);
    return DesignFile::read(in, "d.csv", design);
}

// A Sobol design of two factors and two base rows, as the file holds it.
const std::string sobolText = "cell,role,row,hunger.interval,ant.speed\n"
                              "0,A,0,100,1.5\n"
                              "1,A,1,200,2.5\n"
                              "2,B,0,300,3.5\n"
                              "3,B,1,400,4.5\n"
                              "4,AB1,0,300,1.5\n"
                              "5,AB1,1,400,2.5\n"
                              "6,AB2,0,100,3.5\n"
                              "7,AB2,1,200,4.5\n";

const std::string morrisText = "cell,role,row,hunger.interval,ant.speed\n"
                               "0,T1,0,100,1.5\n"
                               "1,T1,1,300,1.5\n"
                               "2,T1,2,300,2.5\n"
                               "3,T2,0,300,2.5\n"
                               "4,T2,1,300,1.5\n"
                               "5,T2,2,100,1.5\n";

TEST(DesignFile, ReadsEachMethodFromItsRoles)
{
    struct Case
    {
        std::string text;
        Design::Method method;
        std::uint64_t size;
        std::size_t points;
    };
    const Case cases[] = {
        {"cell,role,row,ant.speed\n0,LHS,0,1.5\n1,LHS,1,2\n2,LHS,2,29.99\n", Design::Method::lhs, 3, 3},
        {sobolText, Design::Method::sobol, 2, 8},
        {morrisText, Design::Method::morris, 2, 6},
    };
    for (const Case& c : cases)
    {
        Design design;
        const Problem problem = readText(c.text, design);
        ASSERT_FALSE(problem) << problem.reason();
        EXPECT_EQ(design.method, c.method) << c.text;
        EXPECT_EQ(design.size, c.size) << c.text;
        EXPECT_EQ(design.points.size(), c.points) << c.text;
    }
}

TEST(DesignFile, RefusesWhatIsNoDesignAtItsLineAndColumn)
{
    const std::string header = "cell,role,row,hunger.interval,ant.speed\n";
    struct Case
    {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"", "d.csv is empty, not a design"},
        {header, "d.csv, line 1: a design without points"},
        {"cell,role,hunger.interval\n0,LHS,5\n", "d.csv, line 1: not a design: its header is not `cell,role,row`"},
        {"cell,role,row\n0,LHS,0\n", "d.csv, line 1: not a design"},
        {"cell,role,row,ant.sped\n", "d.csv, line 1, column 4: `ant.sped` is not a parameter"},
        {"cell,role,row,ant.speed,ant.speed\n", "d.csv, line 1, column 5: `ant.speed` is a factor already (column 4)"},
        {header + "0,LHS,0,100\n", "d.csv, line 2: 4 fields where the header has 5"},
        {header + "0,LHS,0,100,fast\n", "d.csv, line 2, column 5: ant.speed: 'fast' is not a number from 0.5 to 29.99"},
        {header + "0,LHS,0,100,nan\n", "d.csv, line 2, column 5: ant.speed: 'nan' is not a number"},
        {header + "0,LHS,0,100,30\n", "d.csv, line 2, column 5: ant.speed: '30' is not a number from 0.5 to 29.99"},
        {header + "0,LHS,0,2.5,3\n", "d.csv, line 2, column 4: hunger.interval: '2.5' is not a whole number"},
        {header + "0,LHS,0,0,3\n", "d.csv, line 2, column 4: hunger.interval: '0' is not a whole number from 1"},
        {header + "1,LHS,0,100,3\n", "d.csv, line 2, column 1: cell `1` where the design's next cell is 0"},
        {header + "0,LHS,0,100,3\n0,LHS,1,100,3\n", "d.csv, line 3, column 1: cell `0` where the design's next cell is 1"},
        {header + "00,LHS,0,100,3\n", "d.csv, line 2, column 1: cell `00`"},
        {header + "0,lhs,0,100,3\n", "d.csv, line 2, column 2: role `lhs` is none of LHS, A, B, AB1 ... AB2"},
        {header + "0,T0,0,100,3\n", "d.csv, line 2, column 2: role `T0` is none of"},
        {header + "0,LHS,0,100,3\n1,A,1,100,3\n", "d.csv, line 3, column 2: role `A` is of another method (Sobol) than line 2's (LHS)"},
        {header + "0,LHS,1,100,3\n", "d.csv, line 2, column 3: row 1 where a Latin hypercube's row is its cell, 0"},
        {header + "0,LHS,x,100,3\n", "d.csv, line 2, column 3: row `x` is not a whole number"},
        {header + "0,LHS,0,100,3", "d.csv, line 2: ends without a newline"},
        {header + "0,LHS,0,100," + std::string(5000, '3') + "\n", "d.csv, line 2: longer than any design line"},
        // Sobol's structure.
        {header + "0,B,0,100,3\n", "d.csv, line 2, column 2: role `B` where a Sobol design has A row 0"},
        {header + "0,A,0,100,3\n1,AB1,0,100,3\n", "d.csv, line 3, column 2: role `AB1` where a Sobol design has A row 1 or B row 0"},
        {header + "0,A,1,100,3\n", "d.csv, line 2, column 3: row 1 where A's next row is 0"},
        {header + "0,A,0,100,3\n1,A,1,100,3\n", "d.csv, line 3: the Sobol design ends within its A rows"},
        {header + "0,A,0,100,3\n1,B,0,200,4\n2,AB1,0,200,3\n", "d.csv, line 4: the Sobol design ends within its AB2 rows"},
        {header + "0,A,0,100,3\n1,B,0,200,4\n2,AB2,0,200,3\n", "d.csv, line 4, column 2: role `AB2` where the Sobol design has AB1 row 0"},
        {header + "0,A,0,100,3\n1,B,0,200,4\n2,AB1,0,200,4\n", "d.csv, line 4, column 5: ant.speed `4` is not A's of row 0 (line 2)"},
        {header + "0,A,0,100,3\n1,B,0,200,4\n2,AB1,0,100,3\n", "d.csv, line 4, column 4: hunger.interval `100` is not B's of row 0 (line 3)"},
        {sobolText + "8,AB2,0,100,3.5\n", "d.csv, line 10: a point beyond the Sobol design's 8"},
        {header + "0,A,0,100,3\n1,A,1,100,3\n2,B,0,200,4\n3,B,2,200,4\n", "d.csv, line 5, column 3: row 2 where B's next row is 1"},
        // Morris' structure.
        {header + "0,T2,0,100,3\n", "d.csv, line 2, column 2: role `T2` where the Morris design's next trajectory is T1"},
        {header + "0,T1,1,100,3\n", "d.csv, line 2, column 3: row 1 where T1's next step is 0"},
        {header + "0,T1,0,100,3\n1,T1,1,200,4\n", "d.csv, line 3, column 5: a Morris step changes hunger.interval and ant.speed"},
        {header + "0,T1,0,100,3\n1,T1,1,100,3\n", "d.csv, line 3: a Morris step that changes no factor from line 2"},
        {header + "0,T1,0,100,3\n1,T1,1,200,3\n2,T1,2,100,3\n", "d.csv, line 4, column 4: the trajectory changes hunger.interval a second time"},
        {header + "0,T1,0,100,3\n1,T1,1,200,3\n", "d.csv, line 3: the Morris design ends within trajectory T1"},
    };
    for (const Case& c : cases)
    {
        Design design;
        const Problem problem = readText(c.text, design);
        ASSERT_TRUE(problem) << c.text;
        EXPECT_EQ(problem.reason().substr(0, c.message.size()), c.message) << problem.reason();
        EXPECT_TRUE(design.points.empty()) << c.text;
    }
}

TEST(DesignFile, RefusesMorePointsThanAnExperimentHasCells)
{
    std::string text = "cell,role,row,ant.speed\n";
    for (std::uint64_t cell = 0; cell <= DesignFile::maxPoints; ++cell)
        text += std::to_string(cell) + ",LHS," + std::to_string(cell) + ",3\n";
    Design design;
    const Problem problem = readText(text, design);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem.reason(), "d.csv, line " + std::to_string(DesignFile::maxPoints + 2) + ": more than " +
                                    std::to_string(DesignFile::maxPoints) +
                                    " points, the most cells an experiment has");
}

TEST(DesignFile, WritesWhatItReadsAndRoundsRealValuesAsTheModelHoldsThem)
{
    Design design;
    ASSERT_FALSE(readText(sobolText, design));
    std::ostringstream out;
    DesignFile::write(design, out);
    EXPECT_EQ(out.str(), sobolText);

    // A value the model cannot hold as written is written as it is held.
    Design exact;
    exact.factors = {{"ant.speed", 0.5, 4}};
    exact.points = {{0, "LHS", 0, {3.50000001}}};
    std::ostringstream rounded;
    DesignFile::write(exact, rounded);
    EXPECT_EQ(rounded.str(), "cell,role,row,ant.speed\n0,LHS,0,3.5\n");
}

TEST(DesignFile, ReadsAFileByItsPathAndRefusesWhatIsNoFile)
{
    const std::filesystem::path dir = fixtures::freshScratchDirectory("design-file-");
    const std::string path = (dir / "d.csv").string();
    Design design;
    ASSERT_FALSE(readText(morrisText, design));
    ASSERT_FALSE(DesignFile::write(design, path));
    const Design back = DesignFile::read(path);
    EXPECT_EQ(back.method, Design::Method::morris);
    ASSERT_EQ(back.points.size(), design.points.size());
    for (std::size_t p = 0; p < back.points.size(); ++p)
    {
        EXPECT_EQ(back.points[p].role, design.points[p].role);
        EXPECT_EQ(back.points[p].row, design.points[p].row);
        EXPECT_EQ(back.points[p].values, design.points[p].values);
    }
    EXPECT_THROW(DesignFile::read(dir.string()), DesignFile::Refused);
    Design none;
    const Problem missing = DesignFile::read((dir / "none.csv").string(), none);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing.reason().rfind("cannot read " + (dir / "none.csv").string() + ": ", 0), 0u) << missing.reason();
    std::filesystem::remove_all(dir);
}
} // namespace

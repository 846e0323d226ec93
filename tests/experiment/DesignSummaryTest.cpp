/*
 * Checks how a summary carries the seed of the design its rows belong to, from writing a row
 * through reading the table to merging slices. Rows are built by the real summary code from one
 * fixed colony, so they differ only in cell, run seed and design seed, and are joined under a
 * shared header into the text of a file. The table is read first and then asked for a clash,
 * because a row can be well formed alone and still belong to another design than its neighbours.
 * Merging applies the same rule across files.
 */
#include "experiment/SeedSummary.hpp"
#include "experiment/SummaryMerge.hpp"
#include "experiment/SummaryTable.hpp"
#include "support/CsvField.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace orvik;

namespace
{
using fixtures::withField;
using Kind = SummaryTable::Fault::Kind;

// A design's summary row of cell `cell`, seed `seed`, in the design of seed `designSeed`.
std::string designRow(std::uint64_t cell, std::uint32_t seed, const std::string& designSeed)
{
    ColonySnapshot start;
    start.ants = start.live = 30;
    start.piles = 5;
    start.pileFood = 1000;
    ColonySnapshot end = start;
    end.ticks = 600;
    SeedSummary row = SeedSummary::of(seed, 600, 200, 3, 4, {start, end});
    row.images = "5eed0000";
    row.cell = cell;
    // In the order of the parameter names in the header below: hunger.interval, then ant.speed.
    row.parameterValues = {"150", "3.5"};
    row.designSeed = designSeed;
    return row.csvRow();
}

// The second argument adds the design_seed column; left out, it is the same as false.
const std::string header = SeedSummary::csvHeader({"hunger.interval", "ant.speed"}, true);

std::string text(const std::vector<std::string>& rows)
{
    std::string result = header + "\n";
    for (const std::string& row : rows)
        result += row + "\n";
    return result;
}

TEST(DesignSummary, RecordsTheDesignsSeedAfterTheCell)
{
    EXPECT_EQ(header.rfind("cell,design_seed,hunger.interval,ant.speed,seed,status,", 0), 0u);
    EXPECT_EQ(SeedSummary::csvHeader({"ant.speed"}, false), SeedSummary::csvHeader({"ant.speed"}));
    // The largest 64-bit seed, 2^64 - 1, has to appear digit for digit.
    EXPECT_EQ(designRow(2, 7, "18446744073709551615").rfind("2,18446744073709551615,150,3.5,7,ok,", 0), 0u);
    SummaryTable table;
    ASSERT_FALSE(table.read(text({designRow(0, 1, "9"), designRow(1, 1, "9")})));
    EXPECT_TRUE(table.hasDesignSeed);
    EXPECT_EQ(table.parameters, (std::vector<std::string>{"hunger.interval", "ant.speed"}));
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.rows[1].cell, 1u);
    EXPECT_EQ(table.rows[1].designSeed, "9");
    EXPECT_EQ(table.rows[1].values, (std::vector<std::string>{"150", "3.5"}));
    EXPECT_EQ(table.rows[1].seed, 1u);
    // Two cells run with the same seed do not clash as long as their design seed is the same.
    EXPECT_FALSE(table.clash());
    // A design file's: no seed to record.
    ASSERT_FALSE(table.read(text({designRow(0, 1, "")})));
    // The table was used before: reading again replaces its rows, or row 0 would still have design
    // seed 9.
    EXPECT_EQ(table.rows[0].designSeed, "");
}

TEST(DesignSummary, RefusesASeedThatIsNoneAndRowsOfTwoDesigns)
{
    const std::string row = designRow(0, 1, "9");
    struct Case
    {
        std::string text;
        Kind kind;
        std::string message;
    };
    const Case cases[] = {
        {text({withField(row, 1, "x")}), Kind::row, "line 2: not a summary row: design_seed `x` is not a seed"},
        {text({withField(row, 1, "09")}), Kind::row, "line 2: not a summary row: design_seed `09` is not a seed"},
        {text({withField(row, 1, "18446744073709551616")}), Kind::row,
         "line 2: not a summary row: design_seed `18446744073709551616` is not a seed"},
        {"cell,design_seed," + std::string(SeedSummary::csvHeader()) + "\n", Kind::header,
         "not an experiment summary: its first line is not a summary's header"},
        {text({row, designRow(1, 1, "10")}), Kind::clash,
         "line 3: seed 1 ran in the design of seed `10`, line 2 in that of `9`"},
        {text({row, designRow(1, 1, "")}), Kind::clash, "line 3: seed 1 ran in the design of seed ``, line 2 in that of `9`"},
    };
    for (const Case& c : cases)
    {
        SummaryTable table;
        SummaryTable::Fault fault = table.read(c.text);
        // Only a table that was read without fault is asked for a clash, so the first fault found
        // is the one compared.
        if (!fault)
            fault = table.clash();
        EXPECT_EQ(fault.kind, c.kind) << c.text;
        EXPECT_EQ(fault.text, c.message) << c.text;
    }
}

TEST(DesignSummary, MergesSlicesOfOneDesignOnly)
{
    SeedList seeds;
    ASSERT_EQ(SeedList::parse("1..2", seeds), "");
    const SummaryMerge::Part first{"a.csv", text({designRow(0, 1, "9")})};
    std::string merged;
    EXPECT_EQ(SummaryMerge::merge(seeds, {first, {"b.csv", text({designRow(0, 2, "9")})}}, merged), "");
    // The merged text is exactly what one file holding both rows would be, header included.
    EXPECT_EQ(merged, text({designRow(0, 1, "9"), designRow(0, 2, "9")}));
    EXPECT_EQ(SummaryMerge::merge(seeds, {first, {"b.csv", text({designRow(0, 2, "10")})}}, merged),
              "b.csv has seed 2 run in the design of seed '10', a.csv in that of '9': they are not parts of the "
              "same design");
    // A sweep's slice beside a design's: other columns.
    const std::string row = designRow(0, 2, "9");
    // Cuts the design seed out of the row: in 0,9,150,3.5,2,... the second comma is at index 3, so
    // "0," is joined to what follows it. The parameters still match, which leaves the missing
    // column as the reason for the refusal.
    const std::size_t seedEnd = row.find(',', row.find(',') + 1);
    const std::string sweep = SeedSummary::csvHeader({"hunger.interval", "ant.speed"}) + "\n" +
                              row.substr(0, row.find(',') + 1) + row.substr(seedEnd + 1) + "\n";
    EXPECT_EQ(SummaryMerge::merge(seeds, {first, {"b.csv", sweep}}, merged),
              "b.csv's columns differ from a.csv's: they are not parts of the same parameter grid");
}
} // namespace

/*
 * Checks that SummaryTable reads the text of a summary into typed rows, and that CellComparison
 * and SummaryMerge refuse the same bad texts, each in its own words. Helpers build valid rows
 * through SeedSummary, and the cases then spoil a header, a field or the run of rows, so that the
 * expected fault is the one put in. Faults within a line are checked against the table itself, the
 * comparison and the merge; rows that are sound alone but disagree with each other are checked
 * against the last two.
 */
#include "experiment/CellComparison.hpp"
#include "experiment/SeedSummary.hpp"
#include "experiment/SummaryMerge.hpp"
#include "experiment/SummaryTable.hpp"
#include "output/ProgramVersion.hpp"
#include "support/CsvField.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace orvik;

namespace
{
using Kind = SummaryTable::Fault::Kind;

// Constants at namespace scope are initialised in the order they stand here, so `study` and
// `earlierPlain` have to come after `plain`, and `earlierOk` after `ok`.
const std::string plain = SeedSummary::csvHeader();
// Three columns stand before the plain ones, so a field's index is three higher in a study: ticks
// is field 7 of a plain row and field 10 here.
const std::string study = "cell,hunger.interval,ant.speed," + plain;

// The colony starts with 30 ants and has had 40 + seed by the end, so seed 1 gives 11 born. All 30
// stay alive and the piles are empty at tick 600, which makes food_gone_tick 600 and leaves
// extinct_tick empty. The version is not set here; the tests expect ProgramVersion::number() in
// it.
SeedSummary okSummary(std::uint32_t seed)
{
    ColonySnapshot start;
    start.ants = start.live = 30;
    start.piles = 5;
    start.pileFood = 1000;
    ColonySnapshot end = start;
    end.ticks = 600;
    end.ants = 40 + seed;
    end.pileFood = 0;
    SeedSummary row = SeedSummary::of(seed, 600, 200, 3, 4, {start, end});
    row.images = "5eed0000";
    return row;
}

// No start snapshot is given, so the row has no figures. Reading accepts that from a failed row,
// whereas an ok row without meals is refused.
SeedSummary failedSummary(std::uint32_t seed)
{
    SeedSummary row = SeedSummary::failed(seed, 600, 200, "killed by SIGKILL", std::make_pair(3u, 4u), std::nullopt);
    row.images = "5eed0000";
    return row;
}

// Works on a copy of the row. The values have to follow the order of the header's parameters,
// since csvRow() writes them by position: okInCell begins `0,50,3.5,1,ok`.
SeedSummary inCell(SeedSummary row, std::uint64_t cell, std::vector<std::string> values)
{
    row.cell = cell;
    row.parameterValues = std::move(values);
    return row;
}

using fixtures::withField;

// The seeds the summaries of these tests hold.
SeedList seedsOneAndTwo()
{
    SeedList list;
    EXPECT_EQ(SeedList::parse("1..2", list), "");
    return list;
}

// The last line gets its newline too, as the merge takes a text without it for one cut short. With
// no rows this gives the header alone, which reads as an empty table.
std::string lines(const std::string& header, const std::vector<std::string>& rows)
{
    std::string text = header + "\n";
    for (const std::string& row : rows)
        text += row + "\n";
    return text;
}

const std::string ok = okSummary(1).csvRow();
const std::string version = ProgramVersion::number();
// The header and a row of a build before the version column.
const std::string earlierPlain = fixtures::withoutField(plain, 10);
// Fields count from 0: the version is field 10, right after the images.
const std::string earlierOk = fixtures::withoutField(ok, 10);
const std::string okInCell = inCell(okSummary(1), 0, {"50", "3.5"}).csvRow();
} // namespace

TEST(SummaryTable, ReadsTypedRows)
{
    SummaryTable table;
    const std::string text = lines(study, {okInCell, inCell(failedSummary(2), 7, {"80", "0.5"}).csvRow()});
    // read() returns a fault, which converts to false when the text is a good summary.
    ASSERT_FALSE(table.read(text));
    EXPECT_TRUE(table.hasCells);
    EXPECT_EQ(table.parameters, (std::vector<std::string>{"hunger.interval", "ant.speed"}));
    // Has to stop the test on failure, because the lines below index both rows.
    ASSERT_EQ(table.rows.size(), 2u);
    const SummaryTable::Row& first = table.rows[0];
    EXPECT_EQ(first.line, 2u);
    EXPECT_EQ(first.text, okInCell);
    EXPECT_EQ(first.cell, 0u);
    EXPECT_EQ(first.values, (std::vector<std::string>{"50", "3.5"}));
    EXPECT_EQ(first.seed, 1u);
    EXPECT_TRUE(first.ok());
    EXPECT_EQ(first.ticks, 600u);
    EXPECT_EQ(first.every, 200u);
    EXPECT_EQ(first.images, "5eed0000");
    // peak_live, born, meals, final_live, final_store, food_gone_tick, extinct_tick
    const SummaryTable::Figures figures{30u, 11u, 0u, 30u, 0u, 600u, std::nullopt};
    EXPECT_EQ(first.figures, figures);
    const SummaryTable::Row& second = table.rows[1];
    // Cell 7 comes straight after cell 0: reading accepts gaps between cells.
    EXPECT_EQ(second.cell, 7u);
    EXPECT_EQ(second.status, "killed by SIGKILL");
    EXPECT_FALSE(second.ok());
    EXPECT_EQ(second.figures, SummaryTable::Figures{});

    SummaryTable header;
    EXPECT_FALSE(header.read(lines(plain, {})));
    EXPECT_FALSE(header.hasCells);
    EXPECT_TRUE(header.rows.empty());
}

// An experiment's rows taken in memory are the rows its summary file reads back as.
TEST(SummaryTable, RowsInMemoryAreTheRowsReadBack)
{
    const std::vector<SeedSummary> rows = {inCell(okSummary(1), 0, {"50", "3.5"}),
                                           inCell(failedSummary(2), 0, {"50", "3.5"}),
                                           inCell(okSummary(3), 1, {"80", "0.5"})};
    // Gives the table what read() would take from the header `study`: that there are cells, and
    // the parameters in their order.
    SummaryTable inMemory(true, {"hunger.interval", "ant.speed"});
    std::string text = study + "\n";
    for (const SeedSummary& row : rows)
    {
        inMemory.add(row);
        text += row.csvRow() + "\n";
    }
    SummaryTable read;
    ASSERT_FALSE(read.read(text));
    EXPECT_EQ(read.parameters, inMemory.parameters);
    ASSERT_EQ(read.rows.size(), inMemory.rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        const SummaryTable::Row &a = read.rows[i], &b = inMemory.rows[i];
        // The line is compared as well, so add() has to number its rows as a file would, from 2
        // on.
        EXPECT_EQ(std::tie(a.line, a.cell, a.values, a.seed, a.status, a.ticks, a.every, a.images, a.version, a.figures),
                  std::tie(b.line, b.cell, b.values, b.seed, b.status, b.ticks, b.every, b.images, b.version, b.figures))
            << i;
    }
    std::ostringstream fromText, fromMemory;
    EXPECT_FALSE(CellComparison::write(text, std::nullopt, {}, fromText));
    EXPECT_FALSE(CellComparison::write(inMemory, std::nullopt, {}, fromMemory));
    // The comparison takes a text or a table, and both ways have to give the same bytes.
    EXPECT_EQ(fromMemory.str(), fromText.str());
}

// One reading of what a summary is, which the merge and the comparison each
// word their own way. These were accepted by one of them before they read
// summaries alike.
TEST(SummaryTable, BadSummariesAreRefusedByTheMergeAndTheComparisonAlike)
{
    struct Case
    {
        const char* what;
        std::string text;
        Kind kind;
        const char* compared; // the comparison's message
        const char* merged;   // the merge's, of a part p.csv
    };
    const std::string second = okSummary(2).csvRow();
    // In a plain row the seed is field 0, the status 1, the ticks 7, the version 10 and the meals
    // 14. Where the comparison names the field and its value, the merge says only that the line is
    // not a summary row. The overlong ant.speed has 33 characters, and the message quotes just its
    // beginning, followed by dots.
    const Case cases[] = {
        {"a study without parameters", lines("cell," + plain, {"0," + ok}), Kind::header,
         "not an experiment summary: its first line is not a summary's header",
         "p.csv is not an experiment summary: its first line is not the summary header"},
        {"CR LF line ends", lines(plain + "\r", {ok + "\r"}), Kind::header,
         "not an experiment summary: its lines end in CR LF, a summary's in LF alone",
         "p.csv is not an experiment summary: its lines end in CR LF, a summary's in LF alone"},
        {"a parameter the program does not have", lines("cell,pheromone.evaporation," + plain, {"0,0.1," + ok}),
         Kind::header,
         "not an experiment summary: its header's column 2, `pheromone.evaporation`, is not a parameter's name",
         "p.csv is not an experiment summary: its first line is not the summary header"},
        {"a parameter twice", lines("cell,ant.speed,ant.speed," + plain, {"0,1,1," + ok}), Kind::header,
         "not an experiment summary: its header has `ant.speed` twice",
         "p.csv is not an experiment summary: its first line is not the summary header"},
        {"a count with a leading zero", lines(plain, {withField(ok, 7, "0600")}), Kind::row,
         "line 2: not a summary row: ticks `0600` is not a count", "p.csv, line 2: not a summary row"},
        {"a seed with a leading zero", lines(plain, {withField(ok, 0, "01")}), Kind::row,
         "line 2: not a summary row: seed `01` is not a seed", "p.csv, line 2: not a summary row"},
        {"a value with an exponent", lines(study, {withField(okInCell, 1, "5e1")}), Kind::row,
         "line 2: not a summary row: hunger.interval `5e1` is not a decimal number",
         "p.csv, line 2: not a summary row"},
        {"a value longer than any the program writes",
         lines(study, {withField(okInCell, 2, "3." + std::string(31, '5'))}), Kind::row,
         "line 2: not a summary row: ant.speed `3.555555555555555555555555555555...` is not a decimal number",
         "p.csv, line 2: not a summary row"},
        {"an ok row without an outcome", lines(plain, {withField(ok, 14, "")}), Kind::row,
         "line 2: not a summary row: an ok row without meals", "p.csv, line 2: not a summary row"},
        {"no version", lines(plain, {withField(ok, 10, "")}), Kind::row,
         "line 2: not a summary row: version `` is not a version", "p.csv, line 2: not a summary row"},
        {"a version with a space", lines(plain, {withField(ok, 10, "0.3 beta")}), Kind::row,
         "line 2: not a summary row: version `0.3 beta` is not a version", "p.csv, line 2: not a summary row"},
        // Its rows may hold other ticks: said as such, not as any other file.
        {"a summary of a build before the version column",
         lines("cell,ant.speed," + earlierPlain, {"0,1," + earlierOk}),
         Kind::earlierVersion,
         "not an experiment summary: its header has no version column (it was written by an earlier version)",
         "p.csv was written by an earlier version of the program, whose summaries have no version column (other "
         "versions of the program can give other ticks)"},
        {"a cell beyond any grid", lines(study, {withField(okInCell, 0, "100000")}), Kind::cellBeyondGrid,
         "line 2: cell 100000 is beyond any grid", "p.csv, line 2: cell 100000 is beyond any grid"},
        {"a line too long", lines(plain, {ok, withField(second, 1, std::string(4096, 'x'))}), Kind::tooLong,
         "line 3: longer than any summary line", "p.csv, line 3: longer than any summary row"},
    };
    const SeedList seeds = seedsOneAndTwo();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SummaryTable table;
        const SummaryTable::Fault fault = table.read(c.text);
        EXPECT_EQ(fault.kind, c.kind);
        // The comparison passes on the table's own text, while the merge words the same fault anew
        // with the part's name.
        EXPECT_EQ(fault.text, c.compared);
        std::ostringstream out;
        EXPECT_EQ(CellComparison::write(c.text, std::nullopt, {}, out).reason(), c.compared);
        std::string merged;
        // None of these texts holds a good row for seed 2, yet no message speaks of a missing
        // seed: faults in a part are reported before gaps in the list.
        EXPECT_EQ(SummaryMerge::merge(seeds, {{"p.csv", c.text}}, merged), c.merged);
    }
}

// Rows that disagree: the comparison says where, in line order with the
// rows' own faults; the merge names the parts.
TEST(SummaryTable, RowsOfOneSummaryAreOneExperiment)
{
    // Another seed in the same cell with the same values as okInCell, so the two rows agree until
    // a case changes a field.
    const std::string second = inCell(okSummary(2), 0, {"50", "3.5"}).csvRow();
    struct Case
    {
        const char* what;
        std::string text;
        std::string compared;
        std::string merged;
    };
    // Counted in a study row, so the ticks are field 10, the images 12 and the version 13. Values
    // are compared as text: `50.0` clashes with `50` though the numbers are equal. The 22 fields
    // of the header are the cell, two parameters and 19 plain columns.
    const Case cases[] = {
        {"a value written another way", lines(study, {okInCell, withField(second, 1, "50.0")}),
         "line 3: cell 0 has hunger.interval `50.0` where line 2 has `50`",
         "p.csv has cell 0 with the values 50.0,3.5, p.csv with 50,3.5: they are not parts of the same parameter "
         "grid"},
        {"another run length", lines(study, {okInCell, withField(second, 10, "700")}),
         "line 3: seed 2 ran for 700 ticks every 200, line 2 for 600 ticks every 200",
         "p.csv has seed 2 run for 700 ticks every 200, p.csv for 600 ticks every 200"},
        {"other images", lines(study, {okInCell, withField(second, 12, "0ddba11d")}),
         "line 3: seed 2 ran with images `0ddba11d`, line 2 with images `5eed0000`",
         "p.csv has seed 2 run with images 0ddba11d, p.csv with images 5eed0000 (images of other sizes give other "
         "ticks)"},
        {"another version", lines(study, {okInCell, withField(second, 13, "0.2.9")}),
          "line 3: seed 2 was written by version `0.2.9`, line 2 by version `" + version + "`",
         "p.csv has seed 2 written by version 0.2.9, p.csv by version " + version +
             " (other versions of the program can give other ticks)"},
        {"a seed twice", lines(study, {okInCell, okInCell}), "line 3: seed 1 is twice in cell 0 (also on line 2)",
         "cell 0, seed 1 is twice in p.csv"},
        // The first fault in line order, whichever kind it is.
        {"a clash before a bad row", lines(study, {okInCell, okInCell, "x"}),
         "line 3: seed 1 is twice in cell 0 (also on line 2)", "p.csv, line 4: not a summary row"},
        {"a bad row before a clash", lines(study, {okInCell, "x", okInCell}),
         "line 3: not a summary row: 1 field where the header has 22", "p.csv, line 3: not a summary row"},
    };
    const SeedList seeds = seedsOneAndTwo();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::ostringstream out;
        EXPECT_EQ(CellComparison::write(c.text, std::nullopt, {}, out).reason(), c.compared);
        // Nothing may be written for a refused summary, so the rows have to be checked before
        // output starts.
        EXPECT_EQ(out.str(), "");
        std::string merged;
        EXPECT_EQ(SummaryMerge::merge(seeds, {{"p.csv", c.text}}, merged), c.merged);
    }
}

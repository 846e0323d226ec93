/*
 * Checks the path of one seed's run: a worker writes a report, a reader turns it into checkpoint
 * rows, and a summary condenses the rows into one CSV line. The report is a hill line, an images
 * line and then the CSV that a single headless run writes. Real runs are compared with figures
 * worked out again from the single run's output, while made-up reports that are cut short or
 * damaged must be refused with a reason. A seed whose run did not finish still gets a summary row,
 * with the unknown columns left empty.
 */
#include "experiment/SeedReportReader.hpp"
#include "experiment/SeedSummary.hpp"
#include "experiment/SeedWorker.hpp"
#include "headless/HeadlessRunner.hpp"
#include "output/ProgramVersion.hpp"
#include "support/ProgramRuns.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

using namespace orvik;
using orvik::runs::lines;
using orvik::runs::numbers;

namespace
{
// ticks, ants, live, store, pile food, meals; the rest stays 0.
ColonySnapshot row(std::uint32_t ticks, std::uint64_t ants, std::uint64_t live, std::uint64_t store,
                   std::uint64_t pileFood, std::uint64_t meals)
{
    ColonySnapshot snapshot;
    snapshot.ticks = ticks;
    snapshot.ants = ants;
    snapshot.live = live;
    snapshot.store = store;
    // The same in each row, and so the 9 in the piles column of the expected lines.
    snapshot.piles = 9;
    snapshot.pileFood = pileFood;
    snapshot.meals = meals;
    return snapshot;
}
} // namespace

TEST(SeedSummary, FiguresComeFromTheCheckpointRows)
{
    struct Case
    {
        const char* what;
        std::vector<ColonySnapshot> rows;
        const char* expected;
    };
    // In the first case born is 70 - 50 = 20, the growth in ants over the run, while peak and
    // final figures use the live count. Food is gone when the piles are empty, whatever the store
    // holds: the fourth case gives tick 600 although the store has 100 then. Its extinct tick is
    // 1800, the first row with no live ant, and not 2000.
    const Case cases[] = {
        {"a growing colony with food left: no event ticks",
         {row(0, 50, 50, 0, 900, 0), row(600, 50, 48, 30, 860, 2), row(1000, 70, 66, 5, 800, 10)},
         "7,ok,3,4,9,900,50,1000,600,abcd0123,9.8.7,66,1000,20,10,,,66,5"},
        {"the peak's first checkpoint, not a later equal one",
         {row(0, 50, 50, 0, 900, 0), row(600, 80, 75, 0, 700, 5), row(1200, 90, 75, 0, 600, 9),
          row(1800, 90, 60, 0, 500, 9)},
         "7,ok,3,4,9,900,50,1800,600,abcd0123,9.8.7,75,600,40,9,,,60,0"},
        {"the start is the peak",
         {row(0, 50, 50, 0, 900, 0), row(600, 50, 40, 0, 900, 0)},
         "7,ok,3,4,9,900,50,600,600,abcd0123,9.8.7,50,0,0,0,,,40,0"},
        {"food gone, then extinct: first checkpoints that show it",
         {row(0, 50, 50, 0, 900, 0), row(600, 60, 58, 100, 0, 4), row(1200, 60, 20, 0, 0, 30),
          row(1800, 60, 0, 0, 0, 30), row(2000, 60, 0, 0, 0, 30)},
         "7,ok,3,4,9,900,50,2000,600,abcd0123,9.8.7,58,600,10,30,600,1800,0,0"},
        {"extinct with food left in the piles",
         {row(0, 50, 50, 0, 900, 0), row(600, 50, 0, 0, 880, 0)},
         "7,ok,3,4,9,900,50,600,600,abcd0123,9.8.7,50,0,0,0,,600,0,0"},
    };
    for (const Case& c : cases)
    {
        // The last checkpoint falls on the run's final tick, so the last row also gives the run's
        // length.
        const std::uint32_t ticks = c.rows.back().ticks;
        SeedSummary summary = SeedSummary::of(7, ticks, 600, 3, 4, c.rows);
        // The images are not an argument of the summary's factory function, so they are filled in
        // afterwards. The version is replaced by a fixed text to keep the expected lines
        // independent of the program's real version.
        summary.images = "abcd0123";
        summary.version = "9.8.7";
        EXPECT_EQ(summary.csvRow(), c.expected) << c.what;
        EXPECT_TRUE(summary.ok());
    }

    const std::string header = SeedSummary::csvHeader();
    EXPECT_EQ(header, "seed,status,hill_row,hill_column,piles,initial_food,initial_ants,ticks,every,images,"
                      "version,peak_live,peak_tick,born,meals,food_gone_tick,extinct_tick,final_live,final_store");
}

TEST(SeedSummary, AnUnfinishedSeedKeepsOnlyItsStartFacts)
{
    // The hill and the tick 0 row arrived before the kill, so piles, food and ants at the start
    // are known. The images and the eight columns after the version stay empty.
    const SeedSummary killed =
        SeedSummary::failed(5, 36000, 600, "killed by SIGKILL", std::make_pair(27u, 29u), row(0, 59, 59, 0, 4000, 0));
    // The version is the program's, which wrote the row.
    const std::string version = ProgramVersion::number();
    EXPECT_EQ(killed.csvRow(), "5,killed by SIGKILL,27,29,9,4000,59,36000,600,," + version + ",,,,,,,,");
    EXPECT_FALSE(killed.ok());
    EXPECT_EQ(killed.line(), "seed 5: killed by SIGKILL");

    // With neither a hill nor a first row, five more columns are empty; ticks and interval are
    // still written because they come from the request and not from the run.
    const SeedSummary stopped = SeedSummary::failed(6, 36000, 600, "stopped", std::nullopt, std::nullopt);
    EXPECT_EQ(stopped.csvRow(), "6,stopped,,,,,,36000,600,," + version + ",,,,,,,,");
    const std::string row = stopped.csvRow();
    // 19 columns need 18 commas, however many of them are empty.
    EXPECT_EQ(std::count(row.begin(), row.end(), ','), 18);
}

TEST(SeedSummary, WorkerRowsAreTheSingleRunsCsvAndTheSummaryMatchesIt)
{
    // Takes in both ends of the seed range, 0 and 4294967295.
    for (std::uint32_t seed : {42u, 7u, 0u, 4294967295u})
    {
        const std::string seedText = std::to_string(seed);
        std::ostringstream single, singleErr;
        ASSERT_EQ(runHeadless({"--seed", seedText, "--ticks", "6000", "--every", "700", "--csv", "-"}, single,
                              singleErr),
                  0)
            << singleErr.str();
        std::ostringstream worker, workerErr;
        ASSERT_EQ(SeedWorker::run(seed, 6000, 700, worker, workerErr), 0) << workerErr.str();
        EXPECT_EQ(workerErr.str(), "");

        // The reader works out which ticks are due from the run length and the interval, so both
        // must be the values the worker ran with.
        const SeedWorker::Report report = SeedWorker::read(worker.str(), 6000, 700);
        ASSERT_EQ(report.problem, "") << seed;
        EXPECT_EQ(report.csv, single.str()) << seed;

        // The hill as the single run's report names it.
        std::ostringstream summaryLines, ignored;
        // One tick is enough, since only the hill's location is read from this report.
        ASSERT_EQ(runHeadless({"--seed", seedText, "--ticks", "1", "--every", "1"}, summaryLines, ignored), 0);
        EXPECT_NE(summaryLines.str().find("Ant hill location: (" + std::to_string(report.hillRow) + "," +
                                          std::to_string(report.hillColumn) + ")"),
                  std::string::npos)
            << summaryLines.str();

        // Each figure, worked out afresh from the single run's CSV.
        const std::vector<std::string> csv = lines(single.str());
        ASSERT_EQ(csv.size(), 11u); // header, 0, 700, ..., 5600, 6000
        const std::vector<std::uint64_t> first = numbers(csv[1]), last = numbers(csv.back());
        std::uint64_t peak = 0, peakTick = 0;
        std::string foodGone, extinct;
        for (std::size_t i = 1; i < csv.size(); ++i)
        {
            const std::vector<std::uint64_t> r = numbers(csv[i]);
            // Strictly greater, so that of several equal peaks the first checkpoint is kept, as
            // the summary does.
            if (r[2] > peak)
                peak = r[2], peakTick = r[0];
            // An empty text means not seen yet, so only the first matching tick is stored; if
            // there is none, the column stays empty as in the summary.
            if (foodGone.empty() && r[5] == 0)
                foodGone = std::to_string(r[0]);
            if (extinct.empty() && r[2] == 0)
                extinct = std::to_string(r[0]);
        }
        std::ostringstream expected;
        expected << seed << ",ok," << report.hillRow << ',' << report.hillColumn << ',' << first[4] << ','
                 << first[5] << ',' << first[1] << ",6000,700," << report.images << ',' << ProgramVersion::number() << ',' << peak << ',' << peakTick << ','
                 << last[1] - first[1] << ',' << last[7] << ',' << foodGone << ',' << extinct << ',' << last[2]
                 << ',' << last[3];
        // The version is not set here, so this also checks that the summary fills in the program's
        // own.
        SeedSummary summary = SeedSummary::of(seed, 6000, 700, report.hillRow, report.hillColumn, report.rows);
        summary.images = report.images;
        EXPECT_EQ(summary.csvRow(), expected.str());
    }
}

TEST(SeedWorker, ReportsThatAreNotACompleteRunSayWhy)
{
    const std::string header = std::string(ColonySnapshot::csvHeader()) + "\n";
    // With 1000 ticks and a row every 600, the rows due are 0, 600 and 1000; the last tick gets a
    // row although it is no multiple of 600.
    const std::string row0 = "0,50,50,0,9,900,0,0,0\n", row600 = "600,50,49,3,9,890,2,1,40\n",
                      row1000 = "1000,52,51,4,9,880,1,4,41\n";
    const std::string start = "hill,12,3\nimages,5eed0000\n";
    const std::string complete = start + header + row0 + row600 + row1000;
    const SeedWorker::Report good = SeedWorker::read(complete, 1000, 600);
    EXPECT_EQ(good.problem, "");
    EXPECT_EQ(good.rows.size(), 3u);
    EXPECT_EQ(good.csv, header + row0 + row600 + row1000);
    EXPECT_EQ(good.images, "5eed0000");
    EXPECT_EQ(good.rows[2].meals, 4u);

    struct Case
    {
        std::string output;
        const char* problem;
        bool hasHill;
    };
    // A line counts only once its newline has come: "hill,12,3" might be the start of
    // "hill,12,31", and a last row without its newline might lack digits. hasHill turns true as
    // soon as the first line is accepted, so a later fault does not lose the hill. The 5000 sevens
    // have no newline at all and must be refused for their length.
    const Case cases[] = {
        {"", "no report", false},
        {"hill,12,3", "the report stops in its first line", false},
        {"hall,12,3\nimages,5eed0000\n" + header + row0, "the report does not start with the hill's place", false},
        {"hill,12\nimages,5eed0000\n" + header + row0, "the report does not start with the hill's place", false},
        {"hill,12,3\n", "the report does not say which images it ran with", true},
        {"hill,12,3\n" + header + row0, "the report does not say which images it ran with", true},
        {"hill,12,3\nimages,5eed\n" + header + row0, "the report does not say which images it ran with", true},
        {start, "the report has no CSV header", true},
        {start + "ticks,ants\n" + row0, "the report has no CSV header", true},
        {start + header + row0 + row600, "the report stops after 2 of 3 checkpoints", true},
        {complete.substr(0, complete.size() - 1), "the report's last row is cut short", true},
        {start + header + row0 + "600,50,49,3,9,890,2,1\n" + row1000,
         "the report has a malformed row '600,50,49,3,9,890,2,1'", true},
        {start + header + row0 + "600,50,x,3,9,890,2,1,40\n", "the report has a malformed row", true},
        {start + header + row0 + row1000, "the report has a row for tick 1000 where 600 was due", true},
        {complete + row1000, "the report has a row for tick 1000 where none was due", true},
        {start + header + row0 + std::string(5000, '7'), "the report has a line longer than any row", true},
    };
    for (const Case& c : cases)
    {
        const SeedWorker::Report report = SeedWorker::read(c.output, 1000, 600);
        EXPECT_EQ(report.problem.rfind(c.problem, 0), 0u) << c.output << "\n-> " << report.problem;
        EXPECT_EQ(report.hasHill, c.hasHill) << c.output;
    }

    // Read as it arrives, a byte at a time, a report gives what it gives read whole.
    for (const std::string& output : {complete, cases[9].output, cases[13].output})
    {
        SeedReportReader reader(1000, 600);
        std::ostringstream csv;
        // The CSV stream and the row callback are set before the first byte is fed, so that they
        // get everything from the start.
        reader.sendCsvTo(&csv);
        std::vector<ColonySnapshot> rows;
        reader.onRow([&rows](const ColonySnapshot& row) { rows.push_back(row); });
        // Each view points at the loop's own character, which is gone after the step, so the
        // reader has to keep its own copy of an unfinished line.
        for (char c : output)
            reader.feed(std::string_view(&c, 1));
        const SeedWorker::Report whole = SeedWorker::read(output, 1000, 600);
        // A report that merely stops early can be told from one still arriving only at the end, so
        // finish comes after the last byte.
        EXPECT_EQ(reader.finish(), whole.problem);
        EXPECT_EQ(rows.size(), whole.rows.size());
        if (whole.problem.empty())
        {
            EXPECT_EQ(csv.str(), whole.csv);
        }
    }

    struct Count
    {
        std::uint32_t ticks, every;
        std::uint64_t checkpoints;
    };
    // Tick 0 and the last tick both count, and a last tick that is also a multiple counts once:
    // 1200 every 600 gives 0, 600 and 1200. An interval longer than the run leaves just the two
    // ends. The last case needs a 64-bit result.
    for (const Count& c : {Count{1000, 600, 3}, Count{1200, 600, 3}, Count{1, 1, 2}, Count{600, 1000, 2},
                           Count{4294967295u, 1, 4294967296u}})
        EXPECT_EQ(SeedWorker::checkpoints(c.ticks, c.every), c.checkpoints) << c.ticks << " every " << c.every;
}

TEST(SeedWorker, RefusesArgumentsItWasNotMadeWith)
{
    // Covers too few and too many arguments, numbers out of range or not plain digits, zero ticks,
    // a zero interval and a wrong flag. Each must give exit code 2 and one line on the error
    // stream, with nothing on the output stream, where a report would go.
    const std::vector<std::vector<std::string>> cases = {
        {"--seed-worker"},
        {"--seed-worker", "1", "100"},
        {"--seed-worker", "1", "100", "10", "extra"},
        {"--seed-worker", "-1", "100", "10"},
        {"--seed-worker", "4294967296", "100", "10"},
        {"--seed-worker", "1", "0", "10"},
        {"--seed-worker", "1", "100", "0"},
        {"--seed-worker", "1", "1e3", "10"},
        {"--worker", "1", "100", "10"},
    };
    for (const std::vector<std::string>& args : cases)
    {
        std::ostringstream out, err;
        EXPECT_EQ(SeedWorker::main(args, out, err), 2) << testing::PrintToString(args);
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(lines(err.str()).size(), 1u) << err.str();
    }
    // The order is flag, seed, ticks, interval, the same four places that the refused lists above
    // get wrong.
    EXPECT_EQ(SeedWorker::arguments(4294967295u, 36000, 600),
              (std::vector<std::string>{"--seed-worker", "4294967295", "36000", "600"}));
}

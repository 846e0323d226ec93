/*
 * Checks how SummaryMerge joins parts of an experiment into the text that one run over the whole
 * seed list would have given, and how it words its refusal of parts that cannot make it. The
 * helpers build a row from its seed, so a seed gives the same bytes in a shard and in the whole
 * file, and a merge can be compared with summaryFile() as plain text. The tests go from ways to
 * split the rows, through broken and clashing parts, to bounded reading from a stream, the count
 * of rows that are not ok, and studies whose rows carry a cell.
 */
#include "experiment/SeedSummary.hpp"
#include "experiment/SummaryMerge.hpp"
#include "support/CsvField.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <istream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

using namespace orvik;

namespace
{
// EXPECT_EQ reports a text that does not parse but lets the test go on, since the ASSERT forms
// cannot be used in a function that returns a value.
SeedList seedList(const std::string& text)
{
    SeedList list;
    EXPECT_EQ(SeedList::parse(text, list), "");
    return list;
}

// A plausible row for each seed, with one failed seed among them.
std::string summaryRow(std::uint32_t seed, std::uint32_t ticks = 600, std::uint32_t every = 200,
                       const char* images = "5eed0000", const char* version = "1.0")
{
    // The figures follow from the seed alone, so a test can make a row again to find, repeat or
    // remove it. Seed 4 starts with 34 ants and 9 piles holding 1004 food.
    ColonySnapshot start;
    start.ants = start.live = 30 + seed % 31;
    start.piles = 5 + seed % 11;
    start.pileFood = 1000 + seed;
    ColonySnapshot end = start;
    end.ticks = ticks;
    end.ants += seed;
    // Seeds divisible by three end with no ant alive and even seeds with empty piles: seed 3 ends
    // with 0 live and 17 food, seed 4 with 38 live and 0 food.
    end.live = seed % 3 == 0 ? 0 : start.live + seed;
    end.pileFood = seed % 2 == 0 ? 0 : 17;
    // Seed 6 is the failed one in any list that holds it, and its row gets the start snapshot
    // only. Later tests lean on this: `0..11` has one row that is not ok, `0..5` has none.
    SeedSummary row = seed == 6 ? SeedSummary::failed(seed, ticks, every, "killed by SIGKILL",
                                                      std::make_pair(seed % 30, 4u), start)
                                : SeedSummary::of(seed, ticks, every, seed % 30, 4, {start, end});
    // Set after either branch, so that the failed row agrees with the others on the run. The merge
    // compares both between parts.
    row.images = images;
    row.version = version;
    return row.csvRow();
}

// One row for each seed in the order of the list. The newline after the last row is needed: a part
// without it is refused as cut short.
std::string summaryFile(const SeedList& seeds)
{
    std::string text = std::string(SeedSummary::csvHeader()) + "\n";
    for (std::uint64_t i = 0; i < seeds.size(); ++i)
        text += summaryRow(seeds[i]) + "\n";
    return text;
}

// The messages expected below rest on the slices dealing out the seeds in turn: of `0..7` in
// three, seed 3 is in part-0, seed 4 in part-1 and seed 5 in part-2.
std::vector<SummaryMerge::Part> shardFiles(const SeedList& seeds, std::uint32_t count)
{
    std::vector<SummaryMerge::Part> parts;
    for (std::uint32_t index = 0; index < count; ++index)
    {
        SeedShard shard;
        shard.index = index;
        shard.count = count;
        parts.push_back({"part-" + std::to_string(index) + ".csv", summaryFile(seeds.slice(shard))});
    }
    return parts;
}
} // namespace

TEST(SummaryMerge, ShardFilesJoinIntoTheOneMachineFile)
{
    const SeedList seeds = seedList("0..7,40,1000");
    const std::string whole = summaryFile(seeds);
    // The list has ten seeds, so eleven shards leave a part with a header and no rows, which has
    // to merge like the others.
    for (std::uint32_t count : {1u, 2u, 3u, 4u, 11u})
    {
        std::vector<SummaryMerge::Part> parts = shardFiles(seeds, count);
        std::reverse(parts.begin(), parts.end()); // the order of the parts does not matter
        std::string merged;
        EXPECT_EQ(SummaryMerge::merge(seeds, parts, merged), "") << count;
        EXPECT_EQ(merged, whole) << count << " shards";
    }
    // Parts need not be slices nor sorted: any split of the rows will do.
    const std::string header = std::string(SeedSummary::csvHeader()) + "\n";
    auto rows = [](std::vector<std::uint32_t> list) {
        std::string text;
        for (std::uint32_t seed : list)
            text += summaryRow(seed) + "\n";
        return text;
    };
    std::string merged;
    // The rows come out in the order of the seed list, whatever their order within a part: 1000
    // stands before 3 and 0 here, yet ends up last.
    EXPECT_EQ(SummaryMerge::merge(seeds, {{"b.csv", header + rows({1000, 3, 0})}, {"a.csv", header + rows({7, 1, 2, 4, 5, 6, 40})}},
                                  merged),
              "");
    EXPECT_EQ(merged, whole);
}

TEST(SummaryMerge, RefusesPartsThatDoNotMakeTheWholeList)
{
    const SeedList seeds = seedList("0..7");
    const std::string header = std::string(SeedSummary::csvHeader()) + "\n";
    // `extraRows` go onto the last part left, part-2 in the cases below, so an extra seed 3
    // clashes with part-0 and an extra seed 5 with part-2's own row. The default `drop` of 99 lies
    // past the three parts and removes none.
    auto parts = [&](std::vector<std::string> extraRows, std::size_t drop = 99) {
        std::vector<SummaryMerge::Part> result = shardFiles(seeds, 3);
        if (drop < result.size())
            result.erase(result.begin() + static_cast<std::ptrdiff_t>(drop));
        for (const std::string& row : extraRows)
            result.back().text += row + "\n";
        return result;
    };
    struct Case
    {
        const char* what;
        std::vector<SummaryMerge::Part> parts;
        // Compared with the beginning of the problem only, so a case may leave out how the message
        // ends.
        const char* message;
    };
    const Case cases[] = {
        {"overlap", parts({summaryRow(3)}), "seed 3 is in both part-0.csv and part-2.csv"},
        {"twice in one part", parts({summaryRow(5)}), "seed 5 is twice in part-2.csv"},
        {"a slice missing", parts({}, 1),
         "seed 1 is in no part (3 seeds of the list are missing); it belongs to slice 1/3 (--shard 1/3), which no "
         "part holds"},
        {"a row missing from its slice", [&] {
             // Here the slice has its part but the part lacks one of its seeds, so the message
             // names the file instead of saying that no part holds the slice.
             std::vector<SummaryMerge::Part> result = shardFiles(seeds, 3);
             const std::string row = summaryRow(4) + "\n";
             // The row is found by its whole text. If it were not there, find() would give npos
             // and erase() would throw std::out_of_range, so the case cannot silently run with a
             // complete part.
             result[1].text.erase(result[1].text.find(row), row.size());
             return result;
         }(),
         "seed 4 is in no part; it belongs to slice 1/3 (--shard 1/3), which part-1.csv holds without it"},
        {"one seed missing", {{"all.csv", header + summaryRow(0) + "\n" + summaryRow(1) + "\n" + summaryRow(2) + "\n" +
                                              summaryRow(3) + "\n" + summaryRow(4) + "\n" + summaryRow(5) + "\n" +
                                              summaryRow(7) + "\n"}},
         "seed 6 is in no part"},
        {"outside the list", parts({summaryRow(8)}), "part-2.csv has seed 8, which the seed list does not hold"},
        {"no parts", {}, "seed 0 is in no part (8 seeds of the list are missing)"},
        {"empty part", {{"empty.csv", ""}}, "empty.csv is empty, not an experiment summary"},
        {"cut short", {{"cut.csv", header + summaryRow(0)}}, "cut.csv ends in the middle of a row: cut short?"},
        {"another file", {{"colony.csv", "ticks,ants,live,store,piles,pile_food,carrying,meals,scented_edges\n0,1\n"}},
         "colony.csv is not an experiment summary: its first line is not the summary header"},
        {"a short row", {{"bad.csv", header + summaryRow(0) + "\n1,ok\n"}}, "bad.csv, line 3: not a summary row"},
        {"a seed that is no seed", {{"bad.csv", header + "x" + summaryRow(0) + "\n"}}, "bad.csv, line 2: not a summary row"},
        // Nineteen columns of the wrong kinds: a word for a count, no ticks, no status, no images, no version.
        {"a word for a count", {{"bad.csv", header + "0,ok,a,b,c,d,e,600,200,5eed0000,1.0,,,,,,,,\n"}},
         "bad.csv, line 2: not a summary row"},
        {"no ticks", {{"bad.csv", header + "0,ok,1,2,3,4,5,,200,5eed0000,1.0,,,,,,,,\n"}},
         "bad.csv, line 2: not a summary row"},
        {"no status", {{"bad.csv", header + "0,,1,2,3,4,5,600,200,5eed0000,1.0,,,,,,,,\n"}},
         "bad.csv, line 2: not a summary row"},
        {"no images", {{"bad.csv", header + "0,ok,1,2,3,4,5,600,200,,1.0,,,,,,,,\n"}},
         "bad.csv, line 2: not a summary row"},
        {"no version", {{"bad.csv", header + "0,ok,1,2,3,4,5,600,200,5eed0000,,,,,,,,,\n"}},
         "bad.csv, line 2: not a summary row"},
        {"images that are no fingerprint", {{"bad.csv", header + "0,ok,1,2,3,4,5,600,200,5EED0000,1.0,,,,,,,,\n"}},
         "bad.csv, line 2: not a summary row"},
        {"a negative figure", {{"bad.csv", header + "0,ok,1,2,3,4,5,600,200,5eed0000,1.0,-7,,,,,,,\n"}},
         "bad.csv, line 2: not a summary row"},
    };
    for (const Case& c : cases)
    {
        // A preset text shows that a refused merge leaves its output alone, neither clearing it
        // nor filling it with some of the rows.
        std::string merged = "untouched";
        const std::string problem = SummaryMerge::merge(seeds, c.parts, merged);
        // A search from position 0 backwards can match only at the start, so 0 means that the
        // problem begins with the message.
        EXPECT_EQ(problem.rfind(c.message, 0), 0u) << c.what << ": " << problem;
        EXPECT_EQ(problem.find('\n'), std::string::npos) << c.what;
        EXPECT_EQ(merged, "untouched") << c.what;
    }

    // Parts of different runs: the first row's run is the measure.
    struct Run
    {
        std::uint32_t ticks, every;
        const char* images;
        const char* version;
        const char* message;
    };
    // Each run differs in one thing from that of first.csv, which is 600 ticks every 200 with
    // images 5eed0000 and version 1.0, so each message can only be about that difference.
    for (const Run& run :
         {Run{700, 200, "5eed0000", "1.0", "later.csv has seed 4 run for 700 ticks every 200, first.csv for 600 ticks every 200"},
          Run{600, 300, "5eed0000", "1.0", "later.csv has seed 4 run for 600 ticks every 300, first.csv for 600 ticks every 200"},
          Run{600, 200, "0ddba11d", "1.0",
              "later.csv has seed 4 run with images 0ddba11d, first.csv with images 5eed0000 (images of other sizes "
              "give other ticks)"},
          // Other code can give other ticks: a part of another build is no part of this run.
          Run{600, 200, "5eed0000", "1.1",
              "later.csv has seed 4 written by version 1.1, first.csv by version 1.0 (other versions of the "
              "program can give other ticks)"}})
    {
        std::string first = header, later = header;
        for (std::uint32_t seed = 0; seed < 4; ++seed)
            first += summaryRow(seed) + "\n";
        // Seeds 4 to 7 complete the list, so nothing but the differing run stands in the way. The
        // messages name seed 4 because it is the first row of later.csv.
        for (std::uint32_t seed = 4; seed < 8; ++seed)
            later += summaryRow(seed, run.ticks, run.every, run.images, run.version) + "\n";
        std::string merged;
        EXPECT_EQ(SummaryMerge::merge(seeds, {{"first.csv", first}, {"later.csv", later}}, merged), run.message);
    }
}

namespace
{
// A stream that never ends, as /dev/zero or an endless pipe: `fill` forever.
class EndlessBuffer : public std::streambuf
{
public:
    EndlessBuffer(std::string start, char fill) : start(std::move(start)), fill(fill) {}

protected:
    // Hands out `start` as one block, then blocks of 4096 `fill` characters, and never reports the
    // end. A reader that waits for the end, or for a newline when `fill` is something else, would
    // not return.
    int_type underflow() override
    {
        // False at once for an empty `start`, so the first block is already fill. An empty block
        // would leave front() below without a character to return.
        if (next < start.size())
        {
            block.assign(start, next, std::string::npos);
            next = start.size();
        }
        else
        {
            block.assign(4096, fill);
        }
        ++blocks;
        // The get area points into `block`, which therefore has to be a member and may change only
        // when the reader has used it up.
        setg(block.data(), block.data(), block.data() + block.size());
        // to_int_type keeps a character with a negative value from being taken for end of file.
        return traits_type::to_int_type(block.front());
    }

public:
    // Counts the refills, and so bounds what a reader has taken: four of them with an empty
    // `start` are 16384 characters.
    std::size_t blocks = 0;

private:
    std::string start;
    char fill;
    std::string block;
    // How much of `start` has been handed out: nothing or all of it.
    std::size_t next = 0;
};
} // namespace

// A part is read header first and line by line within bounds: an endless or
// odd file is refused after a few kilobytes, not read to the end.
TEST(SummaryMerge, ReadingRefusesEndlessAndOddPartsAtOnce)
{
    const std::string header = std::string(SeedSummary::csvHeader()) + "\n";
    struct Case
    {
        const char* what;
        std::string start;
        char fill;
        std::string message;
    };
    const Case cases[] = {
        {"zeros", "", '\0', "p.csv is not an experiment summary: its first line is not the summary header"},
        {"a header that goes on", header.substr(0, header.size() - 1), 'x',
         "p.csv is not an experiment summary: its first line is not the summary header"},
        {"CR LF line ends", header.substr(0, header.size() - 1) + "\r\n", '\n',
         "p.csv is not an experiment summary: its lines end in CR LF, a summary's in LF alone"},
        {"an endless row", header + summaryRow(0) + "\n", '7', "p.csv, line 3: longer than any summary row"},
        {"endless rows", header, '\n', "p.csv holds more rows than the seed list has seeds"},
        // Refused from its header, as the merge of its text refuses it.
        {"a part of a build before the version column", fixtures::withoutField(header, 10), '\n',
         "p.csv was written by an earlier version of the program, whose summaries have no version column (other "
         "versions of the program can give other ticks)"},
    };
    for (const Case& c : cases)
    {
        EndlessBuffer buffer(c.start, c.fill);
        std::istream in(&buffer);
        SummaryMerge::Part part{"p.csv", {}};
        // The 4 is the number of seeds, which bounds the rows. In `endless rows` each newline
        // makes an empty line, and these are refused for their number, not as bad rows: reading
        // counts lines before it judges what they hold.
        EXPECT_EQ(SummaryMerge::read(in, 4, part), c.message) << c.what;
        // At most four refills: with a `start` that is not empty, that is `start` and three blocks
        // of fill, 12288 characters.
        EXPECT_LT(buffer.blocks, 5u) << c.what;
    }

    // A whole part reads as it is; an empty one is named as such.
    const SeedList seeds = seedList("0..4");
    std::istringstream whole(summaryFile(seeds));
    SummaryMerge::Part part{"p.csv", {}};
    // Five rows for five seeds: the bound still lets through as many rows as there are seeds.
    EXPECT_EQ(SummaryMerge::read(whole, seeds.size(), part), "");
    EXPECT_EQ(part.text, summaryFile(seeds));
    std::istringstream empty("");
    // The part still holds the text of the read before, which must not hide that this stream is
    // empty.
    EXPECT_EQ(SummaryMerge::read(empty, 5, part), "p.csv is empty, not an experiment summary");
}

// Parts whose rows are not all `ok` merge, and the merge says how many and where.
TEST(SummaryMerge, CountsRowsThatAreNotOkAndNamesTheirParts)
{
    // rowsNotOk() needs what the merge filled in, so the merge comes first. It has to succeed, as
    // a row that is not ok is no reason to refuse a part.
    auto notOk = [](const SeedList& seeds, const std::vector<SummaryMerge::Part>& parts) {
        SummaryMerge::Merged merged;
        EXPECT_EQ(SummaryMerge::merge(seeds, parts, merged), "");
        return SummaryMerge::rowsNotOk(parts, merged);
    };
    const SeedList seeds = seedList("0..11");
    const std::vector<SummaryMerge::Part> parts = shardFiles(seeds, 3); // seed 6 was killed: part-0
    EXPECT_EQ(notOk(seeds, parts).reason(), "1 row is not ok, in part-0.csv");
    std::vector<SummaryMerge::Part> stopped = parts;
    const std::string okRow = summaryRow(4);
    std::string stoppedRow = okRow;
    // The commas keep the search to a whole field, and 4 is the length of `,ok,`.
    stoppedRow.replace(stoppedRow.find(",ok,"), 4, ",stopped,");
    // Seed 4 lies in part-1, so with the killed seed 6 in part-0 there are two such rows in two
    // parts.
    stopped[1].text.replace(stopped[1].text.find(okRow), okRow.size(), stoppedRow);
    EXPECT_EQ(notOk(seeds, stopped).reason(), "2 rows are not ok, in part-0.csv, part-1.csv");
    // Without seed 6 every row is ok, and the result converts to false.
    EXPECT_FALSE(notOk(seedList("0..5"), shardFiles(seedList("0..5"), 2)));
}

// Parts of a parameter study merge only when they come from one grid: the
// same columns, and each cell with the same values in every part.
TEST(SummaryMerge, PartsOfOneStudyMustComeFromOneGrid)
{
    const SeedList seeds = seedList("0..1");
    const std::string plain = SeedSummary::csvHeader();
    // An ok row without meals is refused, so the figures that failed() is not given are set by
    // hand.
    auto row = [](std::uint64_t cell, const std::string& values, std::uint32_t seed) {
        SeedSummary summary = SeedSummary::failed(seed, 600, 200, "ok", std::make_pair(1u, 2u), std::nullopt);
        summary.peakLive = summary.born = summary.meals = summary.finalLive = summary.finalStore = seed + 1;
        summary.images = "5eed0000";
        summary.cell = cell;
        summary.parameterValues = {values};
        return summary.csvRow() + "\n";
    };
    const std::string header = "cell,hunger.interval," + plain + "\n";
    const std::string part0 = header + row(0, "100", 0) + row(1, "200", 0);
    const std::string part1 = header + row(0, "100", 1) + row(1, "200", 1);
    std::string merged;
    ASSERT_EQ(SummaryMerge::merge(seeds, {{"b.csv", part1}, {"a.csv", part0}}, merged), "");
    // Ordered by cell and then by seed, so the rows of the two parts interleave. The part with
    // seed 1 was passed first, which makes no difference.
    EXPECT_EQ(merged, header + row(0, "100", 0) + row(0, "100", 1) + row(1, "200", 0) + row(1, "200", 1));

    struct Case
    {
        const char* what;
        std::string other;
        const char* message;
    };
    // The plain experiment has no rows and is refused all the same, so columns are compared even
    // for a bare header. The misspelt `hunger.intervall` is refused as no summary rather than for
    // differing columns: a header is judged by itself first.
    const Case cases[] = {
        {"another parameter", "cell,ant.speed," + plain + "\n" + row(0, "3", 1) + row(1, "4", 1),
         "b.csv's columns differ from a.csv's: they are not parts of the same parameter grid"},
        {"a plain experiment", plain + "\n", "b.csv's columns differ from a.csv's"},
        {"a cell with other values", header + row(0, "100", 1) + row(1, "300", 1),
         "b.csv has cell 1 with the values 300, a.csv with 200: they are not parts of the same parameter grid"},
        {"a parameter that does not exist", "cell,hunger.intervall," + plain + "\n" + row(0, "100", 1),
         "b.csv is not an experiment summary"},
        {"a run twice", header + row(0, "100", 0) + row(1, "200", 1), "cell 0, seed 0 is in both a.csv and b.csv"},
    };
    for (const Case& c : cases)
    {
        const std::string problem = SummaryMerge::merge(seeds, {{"a.csv", part0}, {"b.csv", c.other}}, merged);
        EXPECT_EQ(problem.rfind(c.message, 0), 0u) << c.what << ": " << problem;
    }
}

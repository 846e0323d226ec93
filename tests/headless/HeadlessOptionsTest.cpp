// The runner's --help as a reader (and help2man, which makes the manual page
// of it) sees it.
#include "headless/HeadlessCommand.hpp"
#include "headless/HeadlessOptions.hpp"

#include <gtest/gtest.h>

#include <sched.h>

#include <sstream>
#include <string>
#include <vector>

using namespace orvik;

namespace
{
// Splits at line breaks and drops them. A break at the very end adds no empty line, and an empty
// text gives no lines at all.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}
} // namespace

// Checks two things about the help: that the option library's own notes appear nowhere in it, and
// that each option's line says its range or companion in words.
TEST(HeadlessOptions, HelpSaysRangesAndCompanionOptionsInWords)
{
    const std::string usage = HeadlessOptions::usage();
    // The library's own notes read as part of a command line.
    for (const char* note : {"Excludes", "Needs", "REQUIRED", ":1.."})
        EXPECT_EQ(usage.find(note), std::string::npos) << note << " in\n" << usage;

    struct Case
    {
        const char* option; // as the option column shows it: the name and its value's name
        std::vector<const char*> words;
    };
    const Case cases[] = {
        {"--seed S", {"not with --seeds"}},
        {"--seeds LIST", {"not with --seed"}},
        {"--ticks N", {"1 to 4294967295", "default 36000"}},
        {"--every K", {"1 to 4294967295", "default 600"}},
        {"--jobs J", {"with --seeds", "1 to 4294967295"}},
        {"--shard I/N", {"with --seeds"}},
        {"--summary F.csv", {"with --seeds"}},
        {"--csv-dir D", {"with --seeds"}},
        {"--csv FILE", {"one seed"}},
    };
    const std::vector<std::string> all = lines(usage);
    for (const Case& c : cases)
    {
        // The blanks on both sides pin the whole option column, so a search for --seed S cannot
        // stop at the line of --seeds LIST, and a mention of an option inside a description does
        // not count.
        const std::string start = std::string("  ") + c.option + "  ";
        std::string found;
        for (const std::string& line : all)
            if (line.rfind(start, 0) == 0)
                found = line;
        ASSERT_FALSE(found.empty()) << "no line starts with '" << start << "' in\n" << usage;
        for (const char* word : c.words)
            EXPECT_NE(found.find(word), std::string::npos) << c.option << ": " << found;
    }
}

TEST(HeadlessOptions, UsageHasOneLinePerFormAsTheManualPageTakesIt)
{
    const std::vector<std::string> all = lines(HeadlessOptions::usage());
    // Fatal, as the fixed indexes below would otherwise read past the end.
    ASSERT_GE(all.size(), 5u);
    EXPECT_EQ(all[0].rfind("Usage: tessary-headless --seed S ", 0), 0u) << all[0];
    EXPECT_EQ(all[1].rfind("   or: tessary-headless --seeds LIST ", 0), 0u) << all[1];
    EXPECT_EQ(all[2], "   or: tessary-headless merge --seeds LIST [--compare C.csv] [--effects F.csv] "
                      "[--plot G.svg --csv-dir D] [--plot-diff G.svg --csv-dir D] [--baseline CELL] [--sensitivity "
                      "S.csv] [--design-file D.csv|--design METHOD:N --range NAME=LO:HI...] OUT.csv PART.csv...");
    EXPECT_EQ(all[3], "   or: tessary-headless run [--resume] EXPERIMENT.toml");
    EXPECT_EQ(all[4], "   or: tessary-headless compare SUMMARY.csv [--baseline CELL] [--effects F.csv]");
    EXPECT_NE(std::find(all.begin(), all.end(),
                        "   or: tessary-headless sensitivity RUNS.csv --design-file D.csv [--outcome NAME]... "
                        "[--levels P] [--bootstrap B] [--out S.csv] [--plot S.svg]"),
              all.end());
}

// Without --jobs an experiment runs as many seeds at a time as the process
// has CPUs to run on: under taskset or a cluster's allocation, not every
// core online.
TEST(HeadlessOptions, DefaultJobsAreTheCpusTheProcessMayRunOn)
{
    // Kept so that the mask can be put back. Left narrowed, it would hold for the tests that run
    // after this one in the same process.
    cpu_set_t before;
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    int first = 0;
    // CPU 0 need not be in the mask, for example under taskset, so the first allowed one is looked
    // for. The loop ends because a running thread has at least one CPU.
    while (!CPU_ISSET(first, &before))
        ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    HeadlessCommand command;
    const Problem problem = HeadlessOptions::parse({"--seeds", "0..3"}, command);
    // Restored before the parse result is looked at: a failing ASSERT returns at once and would
    // leave the process on one CPU.
    ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
    ASSERT_FALSE(problem) << problem.reason();
    ASSERT_TRUE(std::holds_alternative<ExperimentCommand>(command));
    EXPECT_EQ(std::get<ExperimentCommand>(command).plan.jobs, 1u);
    // The same process just got 1 under the narrow mask, so a full count here also shows that the
    // number is read afresh and not remembered.
    EXPECT_EQ(HeadlessOptions::usableCpus(), static_cast<unsigned>(CPU_COUNT(&before)));
}

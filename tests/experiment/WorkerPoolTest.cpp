/*
 * Runs the worker pool with real child processes, mostly small shell scripts, and records what it
 * hands back through its listener. The tests check that results come in list order however the
 * workers finish, that a crash costs just its own seed, and that a stop ends what is running.
 * Named pipes hold workers back, so the order of events does not hang on timing. The descriptor
 * test runs the pool in a forked child, because it lowers a limit that holds for the whole
 * process.
 */
#include "experiment/SeedWorker.hpp"
#include "experiment/WorkerPool.hpp"
#include "headless/HeadlessRunner.hpp"
#include "support/ScratchDirectory.hpp"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace orvik;

namespace
{
namespace fs = std::filesystem;

SeedList seedList(const std::string& text)
{
    SeedList list;
    EXPECT_EQ(SeedList::parse(text, list), "");
    return list;
}

// Remembers what the pool handed back and what it said along the way.
class Recorder : public WorkerPool::Listener
{
public:
    void finished(const WorkerPool::Result& result) override
    {
        results.push_back(result);
    }
    void progress(const WorkerPool::Progress& progress) override
    {
        // Until the first delivery, keeps the highest count of finished workers; this is how a
        // test sees that results were held back.
        if (results.empty())
            finishedBeforeFirstDelivery = std::max(finishedBeforeFirstDelivery, progress.finished);
        mostRunning = std::max(mostRunning, progress.running);
        latest = progress;
    }
    // An empty `stopWhen` means no stop, and is tested first because calling an empty
    // `std::function` throws. The condition gets the recorder, so it can depend on the results so
    // far.
    bool stopRequested() override { return stopWhen && stopWhen(*this); }

    std::vector<std::uint32_t> seeds() const
    {
        std::vector<std::uint32_t> order;
        for (const WorkerPool::Result& result : results)
            order.push_back(result.seed);
        return order;
    }

    std::vector<WorkerPool::Result> results;
    WorkerPool::Progress latest;
    std::uint64_t finishedBeforeFirstDelivery = 0;
    std::uint64_t mostRunning = 0;
    std::function<bool(const Recorder&)> stopWhen;
};

// Workers are small shell scripts: $1 is the seed.
WorkerPool shellPool(const std::string& script, unsigned jobs)
{
    // `sh -c` takes the word after the script as $0, so `worker` fills that place and the seed
    // becomes $1. The script is captured by value because the pool is used after this function has
    // returned.
    return WorkerPool("/bin/sh", [script](std::uint64_t, std::uint32_t seed) {
        return std::vector<std::string>{"-c", script, "worker", std::to_string(seed)};
    }, jobs);
}

// A scratch directory with a named pipe: opening it blocks until the other
// end is opened, which lets one worker wait for another without a clock.
class WorkerPoolFifo : public testing::Test
{
protected:
    void SetUp() override
    {
        dir = fixtures::freshScratchDirectory("tessary-pool-");
        fifo = (dir / "fifo").string();
        // A fatal failure in `SetUp` keeps the test body from running without its pipe.
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
    std::string fifo;
};
} // namespace

TEST_F(WorkerPoolFifo, ResultsComeInSeedOrderWhateverOrderTheyFinishIn)
{
    // Seed 10 waits for seed 14, which can only start once 11 to 13 have
    // ended in the other slot: they finish first and must wait for it.
    const std::string script = "case $1 in\n"
                               "10) read word < '" + fifo + "'; echo \"seed $1 heard $word\";;\n"
                               "14) echo go > '" + fifo + "'; echo \"seed $1\";;\n"
                               "*) echo \"seed $1\"; echo \"note $1\" >&2;;\n"
                               "esac";
    Recorder recorder;
    // Seed 10 holds one of the two slots, so 11 to 14 pass through the other one after another.
    // With a single job seed 10 would block the rest and never end.
    shellPool(script, 2).run(seedList("10..14"), recorder);

    EXPECT_EQ(recorder.seeds(), (std::vector<std::uint32_t>{10, 11, 12, 13, 14}));
    EXPECT_GE(recorder.finishedBeforeFirstDelivery, 3u) << "seeds 11 to 13 were not held back";
    EXPECT_LE(recorder.mostRunning, 2u); // and two did run side by side, or seed 10 would wait for ever
    for (const WorkerPool::Result& result : recorder.results)
    {
        EXPECT_TRUE(result.succeeded()) << result.seed << ": " << result.status();
        EXPECT_EQ(result.status(), "ok");
        // The position is the place in the seed list, counted from 0: seed 12 has position 2.
        EXPECT_EQ(result.position, result.seed - 10u);
    }
    EXPECT_EQ(recorder.results[0].output, "seed 10 heard go\n");
    EXPECT_EQ(recorder.results[2].output, "seed 12\n");
    EXPECT_EQ(recorder.results[2].errors, "note 12\n");
    EXPECT_EQ(recorder.latest.finished, 5u);
    EXPECT_EQ(recorder.latest.failed, 0u);
    EXPECT_EQ(recorder.latest.running, 0u);
}

TEST(WorkerPool, AWorkerThatFailsFailsOnlyItsOwnSeed)
{
    struct Case
    {
        const char* ending; // of seed 2's worker
        const char* status;
        const char* errors;
    };
    // No core files from the deliberate crashes.
    const Case cases[] = {
        {"kill -KILL $$", "killed by SIGKILL", ""},
        {"ulimit -c 0; kill -SEGV $$", "killed by SIGSEGV", ""},
        {"kill -TERM $$", "killed by SIGTERM", ""},
        {"exit 3", "exit status 3", ""},
        {"echo 'no world' >&2; exit 1", "exit status 1", "no world\n"},
    };
    for (const Case& c : cases)
    {
        // For seed 2 the script prints `start 2`, meets the ending and never gets to `end 2`; the
        // other seeds skip the ending and print both lines. `$$` is the shell's own process id, so
        // the signal hits the worker itself.
        const std::string script =
            std::string("echo \"start $1\"; if [ \"$1\" = 2 ]; then ") + c.ending + "; fi; echo \"end $1\"";
        Recorder recorder;
        shellPool(script, 3).run(seedList("0..5"), recorder);
        ASSERT_EQ(recorder.seeds(), (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5})) << c.ending;
        for (const WorkerPool::Result& result : recorder.results)
        {
            const std::string seed = std::to_string(result.seed);
            if (result.seed == 2)
            {
                EXPECT_FALSE(result.succeeded()) << c.ending;
                EXPECT_EQ(result.status(), c.status);
                EXPECT_EQ(result.output, "start 2\n") << "what it wrote before it ended is kept";
                EXPECT_EQ(result.errors, c.errors);
            }
            else
            {
                EXPECT_EQ(result.status(), "ok") << c.ending << ", seed " << seed;
                EXPECT_EQ(result.output, "start " + seed + "\nend " + seed + "\n");
            }
        }
        EXPECT_EQ(recorder.latest.failed, 1u) << c.ending;
    }

    // A program that cannot be run shows up as a worker that exits with 127, the shell's status
    // for a command not found, with the reason in its errors. Both seeds still get a result.
    Recorder missing;
    WorkerPool("/nonexistent/tessary-headless", [](std::uint64_t, std::uint32_t) { return std::vector<std::string>{}; }, 2)
        .run(seedList("1,2"), missing);
    ASSERT_EQ(missing.results.size(), 2u);
    EXPECT_EQ(missing.results[0].status(), "exit status 127");
    EXPECT_EQ(missing.results[0].errors,
              "tessary-headless: cannot run the worker program '/nonexistent/tessary-headless'\n");
}

TEST_F(WorkerPoolFifo, AStopEndsTheRunningWorkersAndKeepsWhatFinished)
{
    // Every seed but 0 waits on a pipe nobody writes to.
    const std::string script = "if [ \"$1\" != 0 ]; then read word < '" + fifo + "'; fi; echo \"seed $1\"";
    Recorder recorder;
    // True once a first result is in. That can only be seed 0, so the stop comes while seed 1
    // still hangs on the pipe.
    recorder.stopWhen = [](const Recorder& r) { return !r.results.empty(); };
    shellPool(script, 2).run(seedList("0..5"), recorder);

    // Seed 1 was already running and gets a result marked `stopped`; seeds 2 to 5 never started
    // and get none.
    ASSERT_EQ(recorder.seeds(), (std::vector<std::uint32_t>{0, 1})) << "no seed starts after the stop";
    EXPECT_EQ(recorder.results[0].status(), "ok");
    EXPECT_EQ(recorder.results[0].output, "seed 0\n");
    EXPECT_EQ(recorder.results[1].status(), "stopped");
    EXPECT_FALSE(recorder.results[1].succeeded());
    EXPECT_EQ(recorder.latest.running, 0u);

    // A stop before anything started runs nothing.
    Recorder early;
    early.stopWhen = [](const Recorder&) { return true; };
    shellPool(script, 2).run(seedList("0..5"), early);
    EXPECT_TRUE(early.results.empty());
}

#ifdef TESSARY_HEADLESS_PATH
TEST(WorkerPool, WorkersOfTheRunnerGiveEachSeedsOwnCsv)
{
    Recorder recorder;
    WorkerPool(TESSARY_HEADLESS_PATH, [](std::uint64_t, std::uint32_t seed) { return SeedWorker::arguments(seed, 1500, 500); }, 2)
        .run(seedList("0,7,42"), recorder);
    ASSERT_EQ(recorder.seeds(), (std::vector<std::uint32_t>{0, 7, 42}));
    for (const WorkerPool::Result& result : recorder.results)
    {
        const std::string seed = std::to_string(result.seed);
        ASSERT_TRUE(result.succeeded()) << seed << ": " << result.status() << " " << result.errors;
        EXPECT_EQ(result.errors, "");
        const SeedWorker::Report report = SeedWorker::read(result.output, 1500, 500);
        EXPECT_EQ(report.problem, "") << seed;
        // The same run made inside this process, as the measure for the worker's CSV.
        std::ostringstream single, err;
        ASSERT_EQ(runHeadless({"--seed", seed, "--ticks", "1500", "--every", "500", "--csv", "-"}, single, err), 0);
        EXPECT_EQ(report.csv, single.str()) << seed;
    }
    EXPECT_EQ(recorder.results[2].output.rfind("hill,27,29\n", 0), 0u);

    // The hidden mode refuses what it was not made with, like any bad command line.
    Recorder bad;
    WorkerPool(TESSARY_HEADLESS_PATH, [](std::uint64_t, std::uint32_t) { return std::vector<std::string>{"--seed-worker", "x"}; }, 1)
        .run(seedList("1"), bad);
    ASSERT_EQ(bad.results.size(), 1u);
    EXPECT_EQ(bad.results[0].status(), "exit status 2");
    EXPECT_EQ(bad.results[0].output, "");
}
#endif

// Seeds that cannot start for want of descriptors wait for a running one to
// end instead of failing: in a child process whose open-file limit leaves room
// for about two workers, every one of twenty seeds runs, whatever `jobs` says.
TEST(WorkerPool, SeedsWaitForDescriptorsInsteadOfFailing)
{
    // The limit is lowered in a child, so the test program and the tests after this one keep their
    // descriptors.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // The count includes the descriptor that reading the directory takes, which is closed
        // again after the loop. A limit of `open + 6` thus leaves at least seven free: with 5
        // counted, 4 stay open and the limit is 11.
        std::uint64_t open = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd"))
        {
            (void)entry;
            ++open;
        }
        const rlimit tight{open + 6, open + 6};
        // `_exit` ends the child at once, without exit handlers or a second flush of buffers
        // copied from the parent; returning would let it go on with the remaining tests. Status 3
        // tells a failed setup from a failed run, which gives 1.
        if (setrlimit(RLIMIT_NOFILE, &tight) != 0)
            _exit(3);
        Recorder recorder;
        // 100 jobs for 20 seeds, so the descriptors and not the job count are what holds seeds
        // back.
        shellPool("echo $1", 100).run(seedList("0..19"), recorder);
        bool allRan = recorder.results.size() == 20;
        // `startError` must be empty too, so a seed that never started cannot pass.
        for (const WorkerPool::Result& result : recorder.results)
            allRan = allRan && result.startError.empty() && result.exitStatus == 0 && result.signal == 0 &&
                     result.output == std::to_string(result.seed) + "\n";
        _exit(allRan ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // `WEXITSTATUS` has a meaning only after a normal exit, so that is checked first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a seed failed to start or ran wrongly";
}

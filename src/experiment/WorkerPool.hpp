#ifndef ORVIK_WORKER_POOL_HPP
#define ORVIK_WORKER_POOL_HPP

#include "experiment/SeedList.hpp"

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orvik
{
// Runs the seeds of a list, up to `jobs` at a time, each in a child process
// of its own, and hands back each child's standard output and error in the
// list's order whatever the order in which they finish. One thread: the
// children's pipes are polled and the children reaped as they end.
//
// A child that crashes, is killed or exits non-zero fails its own seed only.
// When the listener asks to stop, no further child starts, the running ones
// get SIGTERM (SIGKILL if they still run five seconds later), and every seed
// started is handed back: finished, failed, or `stopped`.
//
// Children ignore SIGINT, so Ctrl-C on a terminal reaches only this process,
// which decides; they get SIGTERM if this process dies first.
class WorkerPool
{
public:
    struct Result
    {
        std::uint64_t position = 0; // in the seed list
        std::uint32_t seed = 0;
        std::string output; // the child's standard output, unless the listener took it
        std::string errors; // its standard error, at most maxErrors bytes of it
        int exitStatus = 0; // when it exited
        int signal = 0;     // when a signal ended it
        bool stopped = false; // ended by the pool's SIGTERM or SIGKILL
        std::string startError; // the child could not be created

        bool succeeded() const { return startError.empty() && !stopped && signal == 0 && exitStatus == 0; }
        // "ok", "killed by SIGSEGV", "exit status 1", "stopped" or
        // "not started: <reason>".
        std::string status() const;
    };

    struct Progress
    {
        std::uint64_t total = 0;    // seeds in the list
        std::uint64_t finished = 0; // ended, well or not
        std::uint64_t failed = 0;   // of those, not succeeded
        std::uint64_t running = 0;
        std::uint64_t runningLines = 0; // complete output lines of the running children
    };

    class Listener
    {
    public:
        virtual ~Listener() = default;
        // Standard output of the child for the seed at `position` in the
        // list, as it arrives; true when the listener takes it, false to
        // have it kept in the result's `output`.
        virtual bool output(std::uint64_t /*position*/, std::string_view /*bytes*/) { return false; }
        // The child at `position` has ended and all its output was handed on.
        virtual void ended(std::uint64_t /*position*/) {}
        // Each seed started, once, in list order.
        virtual void finished(const Result& result) = 0;
        // After anything changed: a line arrived, a child started or ended.
        virtual void progress(const Progress&) {}
        // Asked at least ten times a second and after any signal; once it
        // answers true the run winds down.
        virtual bool stopRequested() { return false; }
    };

    // The child for the run at a position of the list runs `program` with
    // `arguments(position, seed)` (the program name is added in front).
    using Arguments = std::function<std::vector<std::string>(std::uint64_t position, std::uint32_t seed)>;
    // The seed of the run at a position.
    using SeedAt = std::function<std::uint32_t(std::uint64_t position)>;

    // A worker writes a line or two of errors; a runaway one is cut here.
    static constexpr std::size_t maxErrors = 65536;

    WorkerPool(std::string program, Arguments arguments, unsigned jobs);

    // Returns when every seed has been handed back, or after a stop when
    // every started one has.
    void run(const SeedList& seeds, Listener& listener);
    // The same over `count` runs, the one at a position of seed `seedAt(position)`.
    void run(std::uint64_t count, const SeedAt& seedAt, Listener& listener);

private:
    struct Worker
    {
        Result result;
        pid_t pid = -1;
        int outFd = -1;
        int errFd = -1;
        bool exited = false;
        std::uint64_t lines = 0;
        // Not started for want of descriptors or processes (worth another try later).
        bool outOfResources = false;
    };

    Worker start(std::uint64_t position, std::uint32_t seed) const;
    // Reads what is there of both pipes without waiting.
    static void readPipes(Worker& worker, Listener& listener);
    static void reap(Worker& worker, int waitStatus, Listener& listener);

    std::string program;
    Arguments arguments;
    unsigned jobs;
};
} // namespace orvik

#endif

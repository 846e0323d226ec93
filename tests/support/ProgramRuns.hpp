#ifndef ORVIK_TESTS_PROGRAM_RUNS_HPP
#define ORVIK_TESTS_PROGRAM_RUNS_HPP

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// Running the headless runner in the test's process and as the built program.
namespace orvik::runs
{
namespace fs = std::filesystem;

struct RunResult
{
    int status;
    std::string out;
    std::string err;
};

// runHeadless with string streams.
RunResult runInProcess(const std::vector<std::string>& args);

std::vector<std::string> lines(const std::string& text);
// The comma-separated numbers of a CSV row.
std::vector<std::uint64_t> numbers(const std::string& row);
std::string readFile(const fs::path& path);
std::vector<std::string> filesIn(const fs::path& directory);

#ifdef TESSARY_HEADLESS_PATH
// The built program through a shell, DISPLAY unset; `arguments` as typed.
// `shellFirst`, a shell command such as a ulimit, runs before it.
RunResult runProgram(const std::string& arguments, const fs::path& workingDirectory, const fs::path& errFile,
                     const std::string& shellFirst = "");

// How the test takes part in one run of the program.
struct Launch
{
    std::vector<std::string> args;
    fs::path directory;
    fs::path errFile;
    std::string output;       // standard output: empty for a pipe that the test reads, else a file
    std::string actAfter;     // once a line starting so has come through the pipe,
    int signal = 0;           // send this signal
    bool closeOutput = false; // or close the pipe
    bool toWorkers = false;   // the signal goes to the program's workers instead
    std::function<void()> act = {}; // or do this
    std::string program = {};       // the program to start, when not the built one
};

// Starts the built program like a shell would (DISPLAY unset, no signal
// blocked or ignored) and takes part as `how` says, without waiting for time.
RunResult launch(const Launch& how);
#endif
} // namespace orvik::runs

#endif

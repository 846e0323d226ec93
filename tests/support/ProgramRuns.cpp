/*
 * Runs the headless runner and gathers its exit status, output and error text, with helpers that
 * split or read what it wrote. A run is a plain call in this process, a shell command, or a fork
 * and exec in which the test can step in at a chosen line of output. Both ways of starting a
 * program send its standard error to a file, which is read back once the child has ended.
 */
#include "support/ProgramRuns.hpp"

#include "headless/HeadlessRunner.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace orvik::runs
{
RunResult runInProcess(const std::vector<std::string>& args)
{
    std::ostringstream out, err;
    const int status = runHeadless(args, out, err);
    return {status, out.str(), err.str()};
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream stream(text);
    std::string line;
    // A final newline adds no empty entry: "a\nb\n" gives two lines, and empty text gives none.
    while (std::getline(stream, line))
        result.push_back(line);
    return result;
}

std::vector<std::uint64_t> numbers(const std::string& row)
{
    std::vector<std::uint64_t> values;
    std::istringstream stream(row);
    std::string field;
    // stoull throws on an empty field or one that does not start with a number, so a header row
    // ends in an exception. "3,14" gives 3 and 14.
    while (std::getline(stream, field, ','))
        values.push_back(std::stoull(field));
    return values;
}

std::string readFile(const fs::path& path)
{
    // A file that cannot be opened gives empty text, the same as an empty file.
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string> filesIn(const fs::path& directory)
{
    std::vector<std::string> names;
    // The iterator promises no order, hence the sort before the names are compared. Subdirectories
    // are listed too, but not entered.
    for (const fs::directory_entry& entry : fs::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

#ifdef TESSARY_HEADLESS_PATH
RunResult runProgram(const std::string& arguments, const fs::path& workingDirectory, const fs::path& errFile,
                     const std::string& shellFirst)
{
    // The paths stand in single quotes, so they may hold spaces but no single quote; `arguments`
    // stays bare for the shell to split. The && chain keeps the program from starting when cd or
    // `shellFirst` fails.
    const std::string command = "cd '" + workingDirectory.string() + "' && " +
                                (shellFirst.empty() ? "" : shellFirst + " && ") + "env -u DISPLAY '" +
                                std::string(TESSARY_HEADLESS_PATH) + "' " + arguments + " 2>'" +
                                errFile.string() + "'";
    RunResult result{-1, {}, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return result;
    char buffer[4096];
    std::size_t count = 0;
    // Read to the end before pclose, which closes the pipe and would cut off a child that is still
    // writing.
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.out.append(buffer, count);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.err = readFile(errFile);
    return result;
}

namespace
{
// The children of a process: an experiment's running workers. One may be
// between two seeds, so this asks until there is one.
std::vector<pid_t> workersOf(pid_t parent)
{
    const std::string list = "/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children";
    std::vector<pid_t> children;
    while (children.empty())
    {
        std::ifstream file(list);
        if (!file)
            break; // the program has ended
        for (pid_t child = 0; file >> child;)
            children.push_back(child);
    }
    return children;
}

void signalProcesses(const std::vector<pid_t>& processes, int signal)
{
    for (pid_t process : processes)
        kill(process, signal);
}
} // namespace


RunResult launch(const Launch& how)
{
    // Strings and pointer arrays are built before the fork because allocating is not safe in the
    // child. `argv` and `envp` point into the strings, so those vectors must not change once the
    // pointers are taken.
    std::vector<std::string> arguments = {how.program.empty() ? std::string(TESSARY_HEADLESS_PATH) : how.program};
    arguments.insert(arguments.end(), how.args.begin(), how.args.end());
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment;
    // Searching back from position 0 matches only at the start of an entry, so WAYLAND_DISPLAY=...
    // is kept.
    for (char** entry = environ; *entry != nullptr; ++entry)
        if (std::string(*entry).rfind("DISPLAY=", 0) != 0)
            environment.emplace_back(*entry);
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    RunResult result{-1, {}, {}};
    int ends[2] = {-1, -1};
    if (how.output.empty() && pipe(ends) != 0)
        return result;
    const pid_t child = fork();
    if (child < 0)
        return result;
    if (child == 0)
    {
        // Only calls that are safe after fork from here on.
        const int out = how.output.empty() ? ends[1] : open(how.output.c_str(), O_WRONLY);
        // Opened before chdir, so a relative `errFile` names the same file here as in the readFile
        // at the end.
        const int err = open(how.errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // 127 is what a shell reports for a command it cannot find. _exit skips the exit handlers
        // and buffered output copied from the test process.
        if (out < 0 || err < 0 || chdir(how.directory.c_str()) != 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0)
            _exit(127);
        // If the child kept this read end, the pipe would still have a reader after the test
        // closed its own, and writing would never raise SIGPIPE.
        if (how.output.empty())
            close(ends[0]);
        // Blocked and ignored signals stay so across execve, so both are reset here.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        for (int signal : {SIGINT, SIGTERM, SIGPIPE})
            ::signal(signal, SIG_DFL);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    if (how.output.empty())
    {
        // While the test held a write end, read would never report the end of the output.
        close(ends[1]);
        std::string pending;
        bool acted = false;
        char buffer[4096];
        ssize_t count = 0;
        while ((count = read(ends[0], buffer, sizeof buffer)) > 0)
        {
            result.out.append(buffer, static_cast<std::size_t>(count));
            if (acted || how.actAfter.empty())
                continue;
            // A line may be split between two reads, so text waits here until its newline comes.
            // With `actAfter` "row 2", the reads "ro" and "w 2,7\n" match on the second.
            pending.append(buffer, static_cast<std::size_t>(count));
            for (std::size_t end = pending.find('\n'); !acted && end != std::string::npos; end = pending.find('\n'))
            {
                acted = pending.compare(0, how.actAfter.size(), how.actAfter) == 0;
                pending.erase(0, end + 1);
            }
            if (acted && how.signal != 0)
                signalProcesses(how.toWorkers ? workersOf(child) : std::vector<pid_t>{child}, how.signal);
            if (acted && how.act)
                how.act();
            // Leaves the rest unread; closing the pipe below is what the child then notices. `out`
            // may already hold text beyond the matching line.
            if (acted && how.closeOutput)
                break;
        }
        close(ends[0]);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal is reported the way shells do it: SIGTERM, 15, gives 143.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.err = readFile(how.errFile);
    return result;
}
#endif
} // namespace orvik::runs

#include "output/OutputFile.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace orvik
{
namespace fs = std::filesystem;

namespace
{
// Whether `path` names an open descriptor of a process (/dev/stdout,
// /dev/fd/N, /proc/self/fd/N), directly or through links: such a file is
// shared with whoever opened it and must be written where it stands.
bool namesADescriptor(const std::string& path)
{
    std::error_code error;
    fs::path place = fs::absolute(path, error).lexically_normal();
    for (int hop = 0; hop < 40 && !error; ++hop)
    {
        const std::string text = place.string();
        auto under = [&text](const std::string& folder) { return text.rfind(folder, 0) == 0; };
        if (under("/dev/fd/") || under("/proc/self/fd/") || under("/proc/thread-self/fd/"))
            return true;
        if (under("/proc/") && text.find("/fd/") != std::string::npos &&
            text.find_first_not_of("0123456789", 6) == text.find('/', 6))
            return true;
        if (!fs::is_symlink(fs::symlink_status(place, error)))
            return false;
        const fs::path next = fs::read_symlink(place, error);
        place = (next.is_absolute() ? next : place.parent_path() / next).lexically_normal();
    }
    return false;
}
// Where a chain of symbolic links starting at `path` ends, followed to a
// name that is not a link (which need not exist); empty for a loop.
std::string linkTarget(const std::string& path)
{
    std::error_code error;
    fs::path place = fs::absolute(path, error);
    for (int hop = 0; hop < 40 && !error; ++hop)
    {
        if (!fs::is_symlink(fs::symlink_status(place, error)))
            return place.lexically_normal().string();
        const fs::path next = fs::read_symlink(place, error);
        place = next.is_absolute() ? next : place.parent_path() / next;
    }
    return {};
}
} // namespace

OutputFile::~OutputFile()
{
    if (!temporary.empty())
    {
        file.close();
        std::remove(temporary.c_str());
    }
}

std::string OutputFile::open(const std::string& path, const std::string& what)
{
    target = path;
    const std::string cannot = "cannot write " + what + " file '" + path + "': ";
    std::error_code ignored;
    const fs::file_status status = fs::status(path, ignored);
    if (fs::is_directory(status))
        return cannot + std::strerror(EISDIR);
    const bool descriptor = namesADescriptor(path);
    if (descriptor || (fs::exists(status) && !fs::is_regular_file(status)))
    {
        // Another name of an open file is added to, never cut short or replaced.
        direct = true;
        errno = 0;
        file.open(path, descriptor ? std::ios::out | std::ios::app : std::ios::out);
        return file.is_open() ? std::string() : cannot + std::strerror(errno != 0 ? errno : EIO);
    }

    destination = path;
    if (fs::exists(status))
    {
        // It stays as it is until the run is complete, but must be writable now.
        if (::access(path.c_str(), W_OK) != 0)
            return cannot + std::strerror(errno);
        if (fs::is_symlink(fs::symlink_status(path, ignored)))
            destination = fs::canonical(path, ignored).string();
    }
    else if (fs::is_symlink(fs::symlink_status(path, ignored)))
    {
        // A link to a file not made yet: the file is made where it points,
        // and the link stays.
        destination = linkTarget(path);
        if (destination.empty())
            return cannot + std::strerror(ELOOP);
    }
    const fs::path place(destination);
    const std::string stem = (place.parent_path() / ("." + place.filename().string())).string() + "." +
                             std::to_string(::getpid()) + "-";
    for (int attempt = 0; temporary.empty(); ++attempt)
    {
        const std::string name = stem + std::to_string(attempt) + ".tmp";
        const int descriptor = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor < 0)
        {
            if (errno == EEXIST && attempt < 100)
                continue;
            return cannot + std::strerror(errno);
        }
        ::close(descriptor);
        temporary = name;
    }
    if (fs::exists(status))
        fs::permissions(temporary, fs::status(destination, ignored).permissions(), ignored);
    file.open(temporary, std::ios::out | std::ios::trunc);
    if (!file.is_open())
        return cannot + std::strerror(errno != 0 ? errno : EIO);
    return {};
}

std::string OutputFile::keep(bool partial)
{
    std::string problem = finish(partial);
    return problem.empty() ? commit(partial) : problem;
}

std::string OutputFile::finish(bool partial)
{
    if (finished)
        return failure;
    errno = 0;
    file.close();
    finished = true;
    if (file.fail())
        failure = "writing '" + keptPath(partial) + "' failed" +
                  (errno != 0 ? std::string(": ") + std::strerror(errno) : "");
    return failure;
}

std::string OutputFile::commit(bool partial)
{
    // What was not written completely never takes an earlier file's place.
    if (const std::string problem = finish(partial); !problem.empty())
        return problem;
    if (direct || temporary.empty())
        return {};
    const std::string place = partial ? keptPath(partial) : destination;
    if (std::rename(temporary.c_str(), place.c_str()) != 0)
        return "cannot put the output in place as '" + keptPath(partial) + "': " + std::strerror(errno);
    temporary.clear();
    return {};
}

std::string OutputFile::keptPath(bool partial) const
{
    return direct || !partial ? target : target + ".partial";
}
} // namespace orvik

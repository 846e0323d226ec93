#ifndef ORVIK_TESTS_FUZZ_SCRATCH_FOLDER_HPP
#define ORVIK_TESTS_FUZZ_SCRATCH_FOLDER_HPP

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

// A folder of the fuzz target's own, made at its first input and left to
// the system's temporary files' cleaning: parsers that read a file by its
// name are given each input as that file.
class ScratchFolder
{
public:
    static const std::filesystem::path& path()
    {
        static const std::filesystem::path folder = [] {
            std::string name = (std::filesystem::temp_directory_path() / "tessary-fuzz.XXXXXX").string();
            if (::mkdtemp(name.data()) == nullptr)
            {
                std::perror("mkdtemp");
                std::abort();
            }
            return std::filesystem::path(name);
        }();
        return folder;
    }

    // Writes `bytes` to `name` in the folder, replacing what was there.
    static std::string write(const std::string& name, std::string_view bytes)
    {
        const std::filesystem::path file = path() / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file.string();
    }
};

#endif

#ifndef ORVIK_TESTS_SCRATCH_DIRECTORY_HPP
#define ORVIK_TESTS_SCRATCH_DIRECTORY_HPP

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace orvik::fixtures
{
// An empty directory for the running test under the system's temporary
// folder, named `prefix`, the process and the test, so that tests run side
// by side never share one. Anything left there by an earlier run is removed
// first; the fixture removes it again when the test ends.
inline std::filesystem::path freshScratchDirectory(const std::string& prefix)
{
    namespace fs = std::filesystem;
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    const fs::path dir = fs::temp_directory_path() / (prefix + std::to_string(getpid()) + "-" + info->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}
} // namespace orvik::fixtures

#endif

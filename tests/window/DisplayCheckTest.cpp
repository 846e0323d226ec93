// The advice without a display names the program as it was started, in a
// form a shell takes back; no X server is needed for that.
#include "window/DisplayCheck.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

using namespace orvik;

namespace
{
// DISPLAY unset for the test's duration, whatever the environment had.
class NoDisplay
{
public:
    NoDisplay()
    {
        if (const char* value = std::getenv("DISPLAY"))
            saved = value;
        unsetenv("DISPLAY");
    }
    ~NoDisplay()
    {
        if (saved)
            setenv("DISPLAY", saved->c_str(), 1);
    }
    NoDisplay(const NoDisplay&) = delete;
    NoDisplay& operator=(const NoDisplay&) = delete;

private:
    std::optional<std::string> saved;
};
} // namespace

TEST(DisplayCheck, AdviceNamesTheProgramAsStarted)
{
    const NoDisplay noDisplay;
    struct Case
    {
        const char* argv0;
        const char* command;
    };
    const Case cases[] = {
        {"./build/tessary", "xvfb-run -a ./build/tessary"},
        {"tessary", "xvfb-run -a tessary"},
        {"/usr/bin/tessary", "xvfb-run -a /usr/bin/tessary"},
        {"../build-quick/tessary", "xvfb-run -a ../build-quick/tessary"},
        // A shell would split or expand these unquoted.
        {"/home/me/my builds/tessary", "xvfb-run -a '/home/me/my builds/tessary'"},
        {"/tmp/it's/tessary", "xvfb-run -a '/tmp/it'\\''s/tessary'"},
        {"/tmp/$HOME/tessary", "xvfb-run -a '/tmp/$HOME/tessary'"},
        // A caller that passed no argv[0] at all.
        {"", "xvfb-run -a tessary"},
    };
    for (const Case& c : cases)
    {
        const DisplayCheck check(c.argv0);
        const std::string& problem = check.problem();
        EXPECT_EQ(problem.rfind("tessary: no X display (DISPLAY is not set); ", 0), 0u) << problem;
        const std::string ending = std::string("start this program as: ") + c.command;
        ASSERT_GE(problem.size(), ending.size()) << problem;
        EXPECT_EQ(problem.substr(problem.size() - ending.size()), ending) << c.argv0;
        EXPECT_EQ(problem.find('\n'), std::string::npos) << problem;
    }
}

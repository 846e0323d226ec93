#ifndef ORVIK_TESTS_CONSOLE_CAPTURE_HPP
#define ORVIK_TESTS_CONSOLE_CAPTURE_HPP

#include <sstream>
#include <string>

namespace orvik::fixtures
{
// A console to hand to the code under test in place of std::cout; take()
// returns the text written so far and starts afresh.
class ConsoleCapture : public std::ostringstream
{
public:
    std::string take()
    {
        std::string text = str();
        str(std::string());
        return text;
    }
};
} // namespace orvik::fixtures

#endif

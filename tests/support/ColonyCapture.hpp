#ifndef ORVIK_TESTS_COLONY_CAPTURE_HPP
#define ORVIK_TESTS_COLONY_CAPTURE_HPP

#include <iostream>
#include <sstream>
#include <string>

namespace orvik::fixtures
{
// Collects everything written to std::cout while it lives; take() returns
// the text so far and starts afresh.
class CoutCapture
{
public:
    CoutCapture() : previous(std::cout.rdbuf(buffer.rdbuf())) {}
    ~CoutCapture() { std::cout.rdbuf(previous); }
    CoutCapture(const CoutCapture&) = delete;
    CoutCapture& operator=(const CoutCapture&) = delete;

    std::string take()
    {
        std::string text = buffer.str();
        buffer.str(std::string());
        return text;
    }

private:
    std::ostringstream buffer;
    std::streambuf* previous;
};
} // namespace orvik::fixtures

#endif

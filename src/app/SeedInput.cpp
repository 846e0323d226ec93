/*
 * Extracts a signed 64-bit integer from text with stream rules.
 */
#include "app/SeedInput.hpp"

#include <sstream>

namespace orvik
{
std::uint32_t parseSeed(const std::string& text)
{
    std::istringstream stream(text);
    std::int64_t value = 0;
    if (!(stream >> value))
        return 0;
    // Unsigned conversion wraps modulo 2^32, so 4294967301 gives 5.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(value));
}

std::uint32_t readSeed(std::istream& in)
{
    std::string line;
    if (!std::getline(in, line))
        return 0;
    return parseSeed(line);
}
} // namespace orvik

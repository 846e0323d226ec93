/*
 * Reads a 32-bit seed from a whole text or from a stream. The stream reader gathers a sign and
 * digits into a string and hands it to the whole-text parser, so both follow one rule for signs
 * and wrap-around.
 */
#include "common/SeedInput.hpp"

#include <sstream>

namespace orvik
{
namespace
{
bool isDigit(int c)
{
    return c >= '0' && c <= '9';
}

// The blanks stream extraction skips.
bool isBlank(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
} // namespace

std::optional<std::uint32_t> seedFromText(const std::string& text)
{
    const bool negative = !text.empty() && text[0] == '-';
    const std::size_t first = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (first == text.size())
        return std::nullopt;
    // Unsigned arithmetic wraps modulo 2^32, which is the rule itself.
    std::uint32_t value = 0;
    for (std::size_t i = first; i < text.size(); ++i)
    {
        if (!isDigit(static_cast<unsigned char>(text[i])))
            return std::nullopt;
        value = value * 10u + static_cast<std::uint32_t>(text[i] - '0');
    }
    return negative ? 0u - value : value;
}

std::uint32_t readSeed(std::istream& in)
{
    std::string number;
    std::size_t blanks = 0;
    for (;;)
    {
        const int next = in.peek();
        if (next == std::istream::traits_type::eof())
            break;
        const bool blank = number.empty() && isBlank(next);
        // A sign counts only as the first character: "1-2" stops at the minus and gives 1, while
        // "+-3" collects a lone "+" and gives 0.
        const bool sign = number.empty() && (next == '-' || next == '+');
        if (!blank && !sign && !isDigit(next))
            break;
        // Tested before the character is taken, so a number of exactly 4096 characters still
        // counts, and one more digit gives 0 and stays unread.
        if (blank ? blanks == blankReadLimit : number.size() == seedReadLimit)
            return 0;
        in.get();
        if (blank)
            ++blanks;
        else
            number += static_cast<char>(next);
    }
    return seedFromText(number).value_or(0);
}

std::uint32_t parseSeed(const std::string& text)
{
    std::istringstream stream(text);
    return readSeed(stream);
}
} // namespace orvik

/*
 * Pins down two ways of turning text into a 32-bit seed. parseSeed and readSeed are lenient: they
 * skip leading blanks, take the integer that follows and give 0 when there is none, with limits on
 * blanks and number so that endless input ends. seedFromText is strict: unless the whole text is
 * an optional sign and digits, it gives no seed. Both ways reduce the number modulo 2^32, so -1
 * becomes 4294967295.
 */
#include "common/SeedInput.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using namespace orvik;

TEST(SeedInput, ReadsOneIntegerModuloTwoToThe32)
{
    // Blanks as many as the number's own limit. The case that uses them follows with a sign,
    // seedReadLimit - 2 zeros and a 1, exactly seedReadLimit characters, so blanks must use up
    // none of that allowance.
    const std::string limit(seedReadLimit, ' ');
    struct Case
    {
        std::string text;
        std::uint32_t seed;
    };
    const Case cases[] = {
        {"42", 42u},
        {"  7  ", 7u},
        {"0", 0u},
        {"+5", 5u},
        {"-1", 4294967295u},
        {"4294967295", 4294967295u},
        {"4294967296", 0u},
        {"-4294967296", 0u},
        {"9223372036854775808", 0u},                  // 2^63
        {"18446744073709551658", 42u},                // 2^64 + 42
        {"-18446744073709551658", 4294967254u},       // -(2^64 + 42)
        {std::string(300, '9'), 4294967295u},         // 10^300 - 1 is -1 modulo 2^32
        {"000000000000000000000000000017", 17u},
        {"12abc", 12u},
        {"12 34", 12u},
        {"\n\n  \t9\n", 9u},                          // a stray Enter is not seed 0
        {"banana", 0u},
        {"", 0u},
        {"   \n\n", 0u},
        {"-", 0u},
        {"- 5", 0u},
        {"+-5", 0u},
        {std::string(3, '\0') + "8", 0u},             // what /dev/zero gives
        // At most seedReadLimit characters of the number are taken, and the
        // blanks before it are bounded on their own.
        {std::string(seedReadLimit - 1, '0') + "6\n", 6u},
        {std::string(seedReadLimit, '0') + "6", 0u},
        {std::string(seedReadLimit, '0'), 0u},
        {limit + "-" + std::string(seedReadLimit - 2, '0') + "1", 4294967295u},
        {std::string(5000, '\n') + "42\n", 42u},
        {std::string(blankReadLimit, ' ') + "11", 11u},
        {std::string(blankReadLimit + 1, '\n') + "11", 0u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseSeed(c.text), c.seed) << '"' << c.text.substr(0, 40) << "\" (" << c.text.size() << " chars)";
}

TEST(SeedInput, LeavesWhatFollowsTheNumberUnread)
{
    std::istringstream twoLines("17\n99\n");
    EXPECT_EQ(readSeed(twoLines), 17u);
    EXPECT_EQ(twoLines.get(), '\n');

    std::istringstream word("12abc");
    EXPECT_EQ(readSeed(word), 12u);
    EXPECT_EQ(word.get(), 'a');

    // Endless input stops being read at the limit.
    std::istringstream digits(std::string(3 * seedReadLimit, '1'));
    // Too many digits give 0, not the seed of the digits read so far. The text is three times the
    // limit, so the position below is where reading stopped, not where the text ended.
    EXPECT_EQ(readSeed(digits), 0u);
    EXPECT_EQ(digits.tellg(), static_cast<std::streamoff>(seedReadLimit));
}

TEST(SeedInput, CommandLineSeedsAreWholeNumbersOfAnyLength)
{
    struct Case
    {
        std::string text;
        // An empty optional means the text is no seed, which differs from seed 0, the answer for
        // "+0".
        std::optional<std::uint32_t> seed;
    };
    const Case cases[] = {
        {"42", 42u},
        {"-1", 4294967295u},
        {"+0", 0u},
        {"18446744073709551658", 42u},
        {std::string(5000, '9'), 4294967295u},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"x", std::nullopt},
        {"12abc", std::nullopt},
        {" 7", std::nullopt},
        {"7 ", std::nullopt},
        {"--1", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(seedFromText(c.text), c.seed) << '"' << c.text.substr(0, 40) << '"';
}

/*
 * Pins down how typed text becomes a 32-bit seed: parseSeed is checked on strings alone, readSeed
 * on streams from which it takes one line.
 */
#include "app/SeedInput.hpp"

#include <gtest/gtest.h>

#include <sstream>

using namespace orvik;

TEST(SeedInput, ParsesLinesToThirtyTwoBitSeeds)
{
    struct Case
    {
        const char* text;
        std::uint32_t seed;
    };
    // A number that fits a signed 64-bit integer keeps its low 32 bits, so -1 gives 4294967295;
    // beyond that range the seed is 0. Digits before other characters count, as in 12abc.
    const Case cases[] = {
        {"42", 42u},
        {"  7  ", 7u},
        {"0", 0u},
        {"-1", 4294967295u},
        {"4294967295", 4294967295u},
        {"4294967296", 0u},                  // low 32 bits of 2^32
        {"-4294967296", 0u},
        {"9223372036854775807", 4294967295u}, // largest 64-bit value
        {"9223372036854775808", 0u},         // out of range
        {"-9223372036854775809", 0u},
        {"banana", 0u},
        {"", 0u},
        {"   ", 0u},
        {"12abc", 12u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseSeed(c.text), c.seed) << '"' << c.text << '"';
}

TEST(SeedInput, ReadsOneLineAndSurvivesEndOfInput)
{
    std::istringstream twoLines("17\n99\n");
    EXPECT_EQ(readSeed(twoLines), 17u);

    // End of input gives 0, just like text without a number.
    std::istringstream empty("");
    EXPECT_EQ(readSeed(empty), 0u);

    std::istringstream noNewline("123");
    EXPECT_EQ(readSeed(noNewline), 123u);

    std::istringstream blankLine("\n5\n");
    EXPECT_EQ(readSeed(blankLine), 0u); // an empty line is seed 0, not a wait for more
}

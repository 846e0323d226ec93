#ifndef ORVIK_TESTS_PROCESS_STATE_HPP
#define ORVIK_TESTS_PROCESS_STATE_HPP

#include <cstdint>

namespace orvik::fixtures
{
// What std::mt19937 is seeded with when nobody seeds it.
constexpr std::uint32_t startSeed = 5489;

// Puts the process-wide state back as a fresh program has it: an empty route
// cache (its routes point at nodes that may be gone) and the random engine
// seeded with `seed`. Done before and after every test of every test
// executable; a fixture that builds a new graph within a test calls it too.
void resetProcessState(std::uint32_t seed = startSeed);
} // namespace orvik::fixtures

#endif

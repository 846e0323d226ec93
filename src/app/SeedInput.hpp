#ifndef ORVIK_SEED_INPUT_HPP
#define ORVIK_SEED_INPUT_HPP

#include <cstdint>
#include <istream>
#include <string>

namespace orvik
{
// The seed a line of text names: a 64-bit integer of which the low 32 bits
// are kept, so "-1" and "4294967295" name the same seed. Anything that is not
// such a number (a word, an empty line, an overflow) names seed 0.
std::uint32_t parseSeed(const std::string& text);

// Reads one line from `in` and parses it; end of input gives seed 0.
std::uint32_t readSeed(std::istream& in);
} // namespace orvik

#endif

#ifndef ORVIK_SEED_INPUT_HPP
#define ORVIK_SEED_INPUT_HPP

#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <string>

namespace orvik
{
// At most this many characters of the number itself (sign and digits) are
// taken from the input for one seed, and at most blankReadLimit blanks before
// it, so that endless input (a line of digits without end, `yes ''`) ends
// soon and cannot exhaust memory.
constexpr std::size_t seedReadLimit = 4096;
constexpr std::size_t blankReadLimit = 1 << 20;

// The seed that a whole text names: an optional sign and one or more decimal
// digits, nothing else. The value is taken modulo 2^32 however many digits
// there are, so "-1" is 4294967295 and "18446744073709551658" is 42. Empty
// when the text is not such a number (a word, blanks, "12abc", a sign alone).
// Command-line seeds use it.
std::optional<std::uint32_t> seedFromText(const std::string& text);

// Reads one seed the way stream extraction reads an integer: blanks and blank
// lines are skipped, then an optional sign and the digits that follow make the
// number (seedFromText), and reading stops at the first other character, which
// stays unread ("12abc" is 12). No digits, or end of input, give 0, as do a
// number still going on after seedReadLimit characters and more than
// blankReadLimit blanks before it.
std::uint32_t readSeed(std::istream& in);

// readSeed over a text.
std::uint32_t parseSeed(const std::string& text);
} // namespace orvik

#endif

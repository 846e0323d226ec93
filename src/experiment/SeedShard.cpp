/*
 * Reads a slice written as `I/N` into its two numbers and gives a reason when the text, the count
 * or the index does not fit.
 */
#include "experiment/SeedShard.hpp"

namespace orvik
{
namespace
{
// Digits only, at most 4294967295.
bool parseWhole(const std::string& text, std::uint32_t& value)
{
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const std::size_t significant = text.find_first_not_of('0');
    if (significant == std::string::npos)
    {
        value = 0;
        return true;
    }
    // With leading zeros left out, at most ten digits remain, which std::stoull() can hold without
    // throwing; the exact limit is checked on the result.
    if (text.size() - significant > 10)
        return false;
    const std::uint64_t parsed = std::stoull(text.substr(significant));
    if (parsed > 4294967295u)
        return false;
    value = static_cast<std::uint32_t>(parsed);
    return true;
}
} // namespace

std::string SeedShard::parse(const std::string& text, SeedShard& shard)
{
    const std::size_t slash = text.find('/');
    std::uint32_t index = 0, count = 0;
    // The split is at the first slash, so `1/2/3` leaves `2/3` as the count and is refused.
    if (slash == std::string::npos || !parseWhole(text.substr(0, slash), index) ||
        !parseWhole(text.substr(slash + 1), count))
        return "'" + text + "' is not a slice I/N (whole numbers, I from 0 to N-1)";
    if (count == 0)
        return "'" + text + "' asks for a slice of 0 slices";
    if (index >= count)
        return "'" + text + "': slices are numbered from 0 to " + std::to_string(count - 1);
    // Both fields are set only after every check, so a refused text leaves the shard unchanged.
    shard.index = index;
    shard.count = count;
    return {};
}
} // namespace orvik

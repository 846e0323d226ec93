#include "experiment/DesignDraws.hpp"

#include <limits>
#include <utility>

namespace orvik
{
std::uint64_t DesignDraws::below(std::uint64_t count)
{
    // Draws at or past the last whole multiple of `count` are drawn again.
    const std::uint64_t limit = std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % count;
    std::uint64_t draw = engine();
    while (draw >= limit)
        draw = engine();
    return draw % count;
}

std::vector<std::uint64_t> DesignDraws::order(std::uint64_t count)
{
    std::vector<std::uint64_t> result(count);
    for (std::uint64_t i = 0; i < count; ++i)
        result[i] = i;
    for (std::uint64_t i = count; i > 1; --i)
        std::swap(result[i - 1], result[below(i)]);
    return result;
}
} // namespace orvik

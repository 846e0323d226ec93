#ifndef ORVIK_DESIGN_DRAWS_HPP
#define ORVIK_DESIGN_DRAWS_HPP

#include <cstdint>
#include <random>
#include <vector>

namespace orvik
{
// A design's own random draws, apart from any run's: the same seed gives the
// same design on every machine and standard library, so the draws are made
// from the engine's bits here rather than by the library's distributions,
// whose output is the library's own.
class DesignDraws
{
public:
    explicit DesignDraws(std::uint64_t seed) : engine(seed) {}

    // Uniform on [0, 1): the top 53 bits of one draw.
    double unit() { return static_cast<double>(engine() >> 11) * 0x1p-53; }
    // Uniform on 0 .. count - 1 (count > 0), without the bias of a remainder.
    std::uint64_t below(std::uint64_t count);
    // 0 .. count - 1 in a random order (Fisher-Yates).
    std::vector<std::uint64_t> order(std::uint64_t count);

private:
    std::mt19937_64 engine;
};
} // namespace orvik

#endif

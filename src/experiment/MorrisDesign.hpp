#ifndef ORVIK_MORRIS_DESIGN_HPP
#define ORVIK_MORRIS_DESIGN_HPP

#include "experiment/Design.hpp"
#include "experiment/DesignDraws.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvik
{
// Morris' (1991) trajectories on the grid {0, 1/(P-1), ..., 1} of P levels,
// P even: each of R trajectories k + 1 points, role Ti, row the step, each
// step moving one factor by delta = P / (2 (P - 1)), up or down, every factor
// once. Drawn per trajectory: each factor's base level among the P/2 lowest,
// then its direction, then the order of the factors.
class MorrisDesign
{
public:
    static constexpr unsigned mostLevels = 1000;

    static double delta(unsigned levels) { return levels / (2.0 * (levels - 1)); }
    static std::vector<Design::Point> units(std::uint64_t trajectories, std::size_t factors, unsigned levels,
                                            DesignDraws& draws);
};
} // namespace orvik

#endif

#ifndef ORVIK_SOBOL_DESIGN_HPP
#define ORVIK_SOBOL_DESIGN_HPP

#include "experiment/Design.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvik
{
// Saltelli's points for Sobol indices, on [0, 1)^k: the first N points of a
// Sobol sequence of dimension 2k, its first k coordinates the rows of A and
// its last k those of B; then for each factor i the rows of ABi, A's with
// column i taken from B. N (k + 2) points in the order A, B, AB1 ... ABk,
// each of rows 0 .. N - 1. The sequence's first point, all zeros, is left
// out (Boost's engine starts after it), as is usual: it is a corner of the
// cube, not a point of a spread. Row 0 is then the centre of the cube in A
// and in B alike, so its AB rows are that point again: it adds nothing to a
// difference, and the rows after it are the sequence's spread. A Sobol
// sequence draws nothing at random:
// the design is the same for every seed.
class SobolDesign
{
public:
    // Boost's table of direction numbers has as many dimensions as this and more.
    static constexpr std::size_t mostFactors = 1000;

    static std::vector<Design::Point> units(std::uint64_t rows, std::size_t factors);
};
} // namespace orvik

#endif

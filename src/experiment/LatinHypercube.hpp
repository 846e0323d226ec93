#ifndef ORVIK_LATIN_HYPERCUBE_HPP
#define ORVIK_LATIN_HYPERCUBE_HPP

#include "experiment/Design.hpp"
#include "experiment/DesignDraws.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvik
{
// N points on [0, 1)^k, role LHS, row = cell: each factor's N equal strata
// hold one point each, the strata matched across factors at random and each
// point uniform within its stratum. Draws, factor by factor: the strata's
// order, then one draw per point.
class LatinHypercube
{
public:
    static std::vector<Design::Point> units(std::uint64_t points, std::size_t factors, DesignDraws& draws);
};
} // namespace orvik

#endif

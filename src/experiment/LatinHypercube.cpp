/*
 * Makes the points with blank coordinates, then fills them one factor at a time from the shared
 * draws, whose order fixes the result.
 */
#include "experiment/LatinHypercube.hpp"

#include <cmath>

namespace orvik
{
std::vector<Design::Point> LatinHypercube::units(std::uint64_t points, std::size_t factors, DesignDraws& draws)
{
    std::vector<Design::Point> result(points);
    for (std::uint64_t p = 0; p < points; ++p)
        result[p] = {p, "LHS", p, std::vector<double>(factors)};
    const double width = 1.0 / static_cast<double>(points);
    for (std::size_t f = 0; f < factors; ++f)
    {
        // A fresh order for each factor keeps the factors' strata unrelated.
        const std::vector<std::uint64_t> stratum = draws.order(points);
        for (std::uint64_t p = 0; p < points; ++p)
        {
            // Kept below the stratum's upper end, which rounding could reach.
            const double u = (static_cast<double>(stratum[p]) + draws.unit()) * width;
            // Of 4 points, stratum 2 with a draw of 0.5 gives 0.625, under its top of 0.75.
            const double top = static_cast<double>(stratum[p] + 1) * width;
            result[p].values[f] = u < top ? u : std::nextafter(top, 0.0);
        }
    }
    return result;
}
} // namespace orvik

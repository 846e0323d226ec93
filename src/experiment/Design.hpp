#ifndef ORVIK_DESIGN_HPP
#define ORVIK_DESIGN_HPP

#include <cstdint>
#include <string>
#include <vector>

namespace orvik
{
// A sensitivity design: points over the factors' ranges, each point a cell.
// Plain data, shared by the generators, the design file and the analysis.
struct Design
{
    enum class Method
    {
        lhs,
        sobol,
        morris
    };

    struct Factor
    {
        std::string name; // a parameter's name, as --set takes it
        double low = 0;
        double high = 0;
    };

    struct Point
    {
        std::uint64_t cell = 0;
        // "LHS"; "A", "B", "AB1" ... "ABk" (column i of B in A); "T1" ... "TR".
        std::string role;
        // The base row (Sobol, LHS) or the step within the trajectory (Morris).
        std::uint64_t row = 0;
        // One value per factor, in the factors' order, as the runs use it.
        std::vector<double> values;
    };

    Method method = Method::lhs;
    std::uint64_t size = 0;   // N points, N base rows, or R trajectories
    unsigned levels = 4;      // Morris grid levels P; 0 when read from a file, which does not say
    std::uint64_t seed = 0;   // the design's own draws, never the model's
    bool seedKnown = true;    // false for a design read from a file, which does not say it
    // Ranges are known when the design was generated here; a design read
    // from a file knows the factors' names only (low == high == 0).
    std::vector<Factor> factors;
    std::vector<Point> points; // in cell order
};
} // namespace orvik

#endif

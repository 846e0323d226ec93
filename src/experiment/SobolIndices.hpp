#ifndef ORVIK_SOBOL_INDICES_HPP
#define ORVIK_SOBOL_INDICES_HPP

#include "common/Problem.hpp"
#include "experiment/Design.hpp"
#include "experiment/SensitivityIndex.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace orvik
{
// First and total order Sobol indices of a Saltelli design: N base rows,
// each with an A point, a B point and k points AB_i (A with factor i taken
// from B). With V the variance (over 2N) of the 2N values of A and B,
//   S1_i = mean_j [f_B(j) (f_ABi(j) - f_A(j))] / V        (Saltelli 2010)
//   ST_i = mean_j [(f_A(j) - f_ABi(j))^2] / (2 V)          (Jansen 1999)
// and each interval the percentile bootstrap over the base rows.
class SobolIndices
{
public:
    struct Estimate
    {
        std::vector<std::optional<double>> first, total; // none when V is 0
    };

    // The design's points by base row and role; a problem names a row
    // without one of its points or with one twice.
    static Problem arrange(const Design& design, SobolIndices& arranged);

    // `values` holds one value per point of the design, in its order.
    std::vector<SensitivityIndex> indices(const std::vector<double>& values, std::size_t resamples) const;
    // The indices of the base rows `rows` (repeats allowed).
    Estimate estimate(const std::vector<double>& values, const std::vector<std::size_t>& rows) const;

private:
    std::vector<std::string> factors;
    // Point indices: a[j], b[j], ab[i][j].
    std::vector<std::size_t> a, b;
    std::vector<std::vector<std::size_t>> ab;
};
} // namespace orvik

#endif

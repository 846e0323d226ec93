#ifndef ORVIK_MORRIS_EFFECTS_HPP
#define ORVIK_MORRIS_EFFECTS_HPP

#include "common/Problem.hpp"
#include "experiment/Design.hpp"
#include "experiment/SensitivityIndex.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace orvik
{
// Morris's elementary effects of R trajectories on a grid of P levels: each
// trajectory k + 1 points, each step changing one factor, every factor once.
// On the unit scale a step moves by Delta = P / (2 (P - 1)), signed by whether
// the factor's value rose, so EE_i = (f(x + Delta e_i) - f(x)) / Delta; per
// factor mu = mean EE_i, mu* = mean |EE_i|, sigma = the EE_i's sample sd, each
// with the percentile bootstrap over the trajectories.
class MorrisEffects
{
public:
    struct Estimate
    {
        std::vector<std::optional<double>> mu, muStar, sigma;
    };

    // The trajectories of the design in order of their number, each in order
    // of its steps; a problem names a trajectory that is not one.
    static Problem arrange(const Design& design, unsigned levels, MorrisEffects& arranged);

    // `values` holds one value per point of the design, in its order.
    std::vector<SensitivityIndex> indices(const std::vector<double>& values, std::size_t resamples) const;
    // The figures of the trajectories `drawn` (repeats allowed).
    Estimate estimate(const std::vector<double>& values, const std::vector<std::size_t>& drawn) const;

private:
    struct Step
    {
        std::size_t from = 0, to = 0; // point indices
        std::size_t factor = 0;
        bool rose = false;
    };

    std::vector<std::string> factors;
    double delta = 0;
    std::vector<std::vector<Step>> trajectories;
};
} // namespace orvik

#endif

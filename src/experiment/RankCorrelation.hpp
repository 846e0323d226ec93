#ifndef ORVIK_RANK_CORRELATION_HPP
#define ORVIK_RANK_CORRELATION_HPP

#include "common/Problem.hpp"
#include "experiment/Design.hpp"
#include "experiment/SensitivityIndex.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace orvik
{
// The partial rank correlation coefficient of each factor of a Latin
// hypercube with the outcome: every column rank-transformed (ties take their
// mean rank), the other p = k - 1 factors regressed out of the factor's
// ranks and the outcome's by least squares, the residuals correlated. Its
// p-value is Student's, t = r sqrt((n - 2 - p) / (1 - r^2)) on n - 2 - p
// degrees of freedom; its interval the percentile bootstrap over the points.
class RankCorrelation
{
public:
    static Problem arrange(const Design& design, RankCorrelation& arranged);

    // `values` holds one value per point of the design, in its order.
    std::vector<SensitivityIndex> indices(const std::vector<double>& values, std::size_t resamples) const;

    // The PRCC of each of `factors` (columns of equal length) with `outcome`;
    // none of all when a column does not vary, the columns are collinear or
    // there are fewer than k + 2 rows (no degree of freedom left).
    static std::vector<std::optional<double>> prcc(const std::vector<std::vector<double>>& factors,
                                                   const std::vector<double>& outcome);
    // Ranks from 1, ties their mean.
    static std::vector<double> ranks(const std::vector<double>& column);

private:
    // Each row's place among a column's distinct values, from 0.
    struct Ties
    {
        std::vector<std::size_t> group;
        std::size_t groups = 0;
    };
    static Ties tiesOf(const std::vector<double>& column);
    // The ranks (ties their mean) of the rows `drawn`, repeats allowed, into `ranked`.
    static void ranksOfDrawn(const Ties& ties, const std::vector<std::size_t>& drawn,
                             std::vector<std::size_t>& counts, std::vector<double>& ranked);
    // prcc() of the factors' ranks and, last, the outcome's.
    static std::vector<std::optional<double>> ofRanks(std::vector<std::vector<double>> ranked);

    std::vector<std::string> names;
    std::vector<std::vector<double>> columns; // each factor's value per point
    std::vector<Ties> ties;                   // of each column
};
} // namespace orvik

#endif

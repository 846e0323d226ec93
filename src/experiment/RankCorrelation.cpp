/*
 * Turns a design's factor columns and one outcome value per point into a rank correlation, p-value
 * and bootstrap interval for each factor. arrange() must come first: it lays the points out as one
 * column per factor and finds each column's tie groups, which indices() only reads. The whole
 * sample goes through prcc() and ranks(), each resample through ranksOfDrawn(), and both paths end
 * in ofRanks(), so they share the same arithmetic. Where no coefficient can be had, the optionals
 * stay empty and the factor's rows are returned without a value.
 */
#include "experiment/RankCorrelation.hpp"

#include "experiment/BootstrapDraws.hpp"
#include "experiment/ComparisonStatistics.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace orvik
{
namespace
{
// A pivot this small against the matrix's unit diagonal is collinearity.
constexpr double smallestPivot = 1e-10;

// The inverse of a correlation matrix (Gauss-Jordan, pivoting on the
// largest), or false when it is singular.
bool invert(std::vector<std::vector<double>>& m)
{
    const std::size_t n = m.size();
    // Starts as the identity and takes the same row operations as m, so it holds the inverse once
    // m is reduced to the identity. A false return leaves m partly reduced.
    std::vector<std::vector<double>> inverse(n, std::vector<double>(n, 0.0));
    for (std::size_t i = 0; i < n; ++i)
        inverse[i][i] = 1;
    for (std::size_t c = 0; c < n; ++c)
    {
        std::size_t pivot = c;
        for (std::size_t r = c + 1; r < n; ++r)
            if (std::fabs(m[r][c]) > std::fabs(m[pivot][c]))
                pivot = r;
        // Negating the comparison makes a NaN pivot count as singular too.
        if (!(std::fabs(m[pivot][c]) > smallestPivot))
            return false;
        std::swap(m[c], m[pivot]);
        std::swap(inverse[c], inverse[pivot]);
        // Copied because the loop divides m[c][c] itself when j reaches c; the same holds for
        // factor below, whose entry becomes zero on the way.
        const double scale = m[c][c];
        for (std::size_t j = 0; j < n; ++j)
        {
            m[c][j] /= scale;
            inverse[c][j] /= scale;
        }
        for (std::size_t r = 0; r < n; ++r)
            if (r != c && m[r][c] != 0)
            {
                const double factor = m[r][c];
                for (std::size_t j = 0; j < n; ++j)
                {
                    m[r][j] -= factor * m[c][j];
                    inverse[r][j] -= factor * inverse[c][j];
                }
            }
    }
    m = std::move(inverse);
    return true;
}
} // namespace

Problem RankCorrelation::arrange(const Design& design, RankCorrelation& arranged)
{
    // Built aside, so a refused design leaves `arranged` as it was.
    RankCorrelation lhs;
    for (const Design::Factor& factor : design.factors)
        lhs.names.push_back(factor.name);
    lhs.columns.assign(design.factors.size(), std::vector<double>(design.points.size()));
    for (std::size_t p = 0; p < design.points.size(); ++p)
    {
        const Design::Point& point = design.points[p];
        if (point.role != "LHS")
            return Problem::because("cell " + std::to_string(point.cell) + " has the role '" + point.role +
                                    "', where every point of a Latin hypercube is LHS");
        for (std::size_t i = 0; i < lhs.columns.size(); ++i)
            lhs.columns[i][p] = point.values.at(i);
    }
    for (const std::vector<double>& column : lhs.columns)
        lhs.ties.push_back(tiesOf(column));
    arranged = std::move(lhs);
    return {};
}

std::vector<double> RankCorrelation::ranks(const std::vector<double>& column)
{
    std::vector<std::size_t> order(column.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) { return column[x] < column[y]; });
    std::vector<double> rank(column.size());
    for (std::size_t start = 0; start < order.size();)
    {
        // For the column {5, 3, 5} the order is rows 1, 0, 2: row 1 gets rank 1, then start = 1
        // and end = 3 give rows 0 and 2 the rank (2 + 3) / 2 = 2.5.
        std::size_t end = start + 1;
        while (end < order.size() && column[order[end]] == column[order[start]])
            ++end;
        // Ranks start + 1 to end share their mean.
        const double shared = (static_cast<double>(start + 1) + static_cast<double>(end)) / 2;
        for (std::size_t i = start; i < end; ++i)
            rank[order[i]] = shared;
        start = end;
    }
    return rank;
}

std::vector<std::optional<double>> RankCorrelation::prcc(const std::vector<std::vector<double>>& factors,
                                                         const std::vector<double>& outcome)
{
    std::vector<std::vector<double>> ranked;
    for (const std::vector<double>& factor : factors)
        ranked.push_back(ranks(factor));
    // ofRanks() takes the last column as the outcome.
    ranked.push_back(ranks(outcome));
    return ofRanks(std::move(ranked));
}

RankCorrelation::Ties RankCorrelation::tiesOf(const std::vector<double>& column)
{
    std::vector<std::size_t> order(column.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) { return column[x] < column[y]; });
    Ties ties;
    ties.group.resize(column.size());
    // Inside the loop ties.groups is the number of the current group, one less than the count; the
    // step after it makes it the count, and an empty column keeps 0. The column {5, 3, 5} gives
    // the groups {1, 0, 1} and a count of 2.
    for (std::size_t i = 0; i < order.size(); ++i)
    {
        if (i > 0 && column[order[i]] != column[order[i - 1]])
            ++ties.groups;
        ties.group[order[i]] = ties.groups;
    }
    if (!order.empty())
        ++ties.groups;
    return ties;
}

void RankCorrelation::ranksOfDrawn(const Ties& ties, const std::vector<std::size_t>& drawn,
                                   std::vector<std::size_t>& counts, std::vector<double>& ranked)
{
    // A counting sort by tie group: the rows drawn of a group share the mean
    // of the ranks after those of the groups below it.
    counts.assign(ties.groups, 0);
    for (std::size_t row : drawn)
        ++counts[ties.group[row]];
    std::vector<double> rankOfGroup(ties.groups);
    std::size_t below = 0;
    for (std::size_t g = 0; g < ties.groups; ++g)
    {
        // With counts {1, 2} the groups rank 0 + (1 + 1) / 2 = 1 and 1 + (2 + 1) / 2 = 2.5, as
        // ranks() would give. A group without a drawn row gets a number too, but no row looks it
        // up.
        rankOfGroup[g] = static_cast<double>(below) + (static_cast<double>(counts[g]) + 1) / 2;
        below += counts[g];
    }
    ranked.resize(drawn.size());
    for (std::size_t j = 0; j < drawn.size(); ++j)
        ranked[j] = rankOfGroup[ties.group[drawn[j]]];
}

std::vector<std::optional<double>> RankCorrelation::ofRanks(std::vector<std::vector<double>> ranked)
{
    const std::size_t k = ranked.size() - 1;
    std::vector<std::optional<double>> result(k);
    const std::size_t n = ranked.back().size();
    // Three factors need five rows: 5 - 2 - 2 leaves one degree of freedom, four rows would leave
    // none.
    if (k == 0 || n < k + 2)
        return result;
    // The ranks centred and scaled to unit length: their products are correlations.
    std::vector<std::vector<double>> z;
    for (std::size_t c = 0; c <= k; ++c)
    {
        std::vector<double> r = std::move(ranked[c]);
        const double mean = std::accumulate(r.begin(), r.end(), 0.0) / static_cast<double>(n);
        double squares = 0;
        for (double& value : r)
        {
            value -= mean;
            squares += value * value;
        }
        // A constant column has only zeros once centred and cannot be scaled. It empties the
        // result for every factor, which a resample can run into by drawing the same rows
        // repeatedly.
        if (!(squares > 0))
            return result;
        const double length = std::sqrt(squares);
        for (double& value : r)
            value /= length;
        z.push_back(std::move(r));
    }
    const auto r = [&](std::size_t i, std::size_t j) {
        return std::inner_product(z[i].begin(), z[i].end(), z[j].begin(), 0.0);
    };
    std::vector<std::vector<double>> q(k, std::vector<double>(k));
    std::vector<double> ry(k);
    for (std::size_t i = 0; i < k; ++i)
    {
        ry[i] = r(i, k);
        for (std::size_t j = i; j < k; ++j)
            q[i][j] = q[j][i] = r(i, j);
    }
    // Kept because invert() overwrites q, and the formulas below need both the correlations and
    // their inverse.
    const std::vector<std::vector<double>> rxx = q;
    // Q, the inverse of the factors' correlations: collinear factors have none.
    if (!invert(q))
        return result;
    for (std::size_t i = 0; i < k; ++i)
    {
        // The residuals of i and y regressed on the others S: with
        // A = R_SS^-1 = Q_SS - Q_Si Q_iS / Q_ii,
        //   cov = r_iy - r_iS A r_Sy,  var_i = 1 - r_iS A r_Si,  var_y = 1 - r_yS A r_Sy.
        const auto quadratic = [&](const std::vector<double>& u, const std::vector<double>& v) {
            // Gives u A v over the factors other than i without inverting a smaller matrix for
            // each i. Two factors correlated at 0.5 have 4/3 on the diagonal of Q and -2/3 off it,
            // so A = 4/3 - (4/9) / (4/3) = 1, the inverse of the one correlation left. With a
            // single factor the sums are empty and the result is its plain rank correlation.
            double plain = 0, ui = 0, vi = 0;
            for (std::size_t a = 0; a < k; ++a)
            {
                if (a == i)
                    continue;
                ui += u[a] * q[a][i];
                vi += v[a] * q[a][i];
                for (std::size_t b = 0; b < k; ++b)
                    if (b != i)
                        plain += u[a] * q[a][b] * v[b];
            }
            return plain - ui * vi / q[i][i];
        };
        const std::vector<double>& rix = rxx[i];
        const double covariance = ry[i] - quadratic(rix, ry);
        const double ownVariance = 1 - quadratic(rix, rix);
        const double outcomeVariance = 1 - quadratic(ry, ry);
        // An outcome the other factors explain whole leaves nothing to correlate.
        if (ownVariance > smallestPivot && outcomeVariance > smallestPivot)
            result[i] = std::clamp(covariance / std::sqrt(ownVariance * outcomeVariance), -1.0, 1.0);
    }
    return result;
}

std::vector<SensitivityIndex> RankCorrelation::indices(const std::vector<double>& values, std::size_t resamples) const
{
    const std::size_t k = names.size(), n = values.size();
    // Two rows per factor, in factor order: the PRCC at 2 * i and its p-value at 2 * i + 1. The
    // indexing below relies on this layout.
    std::vector<SensitivityIndex> rows;
    for (const std::string& name : names)
        for (const char* index : {"PRCC", "p_value"})
            rows.push_back({name, "lhs", index, std::nullopt, std::nullopt});
    const std::vector<std::optional<double>> whole = prcc(columns, values);
    // Can be zero or less for a small sample, but is used only where prcc() gave a coefficient,
    // and that takes at least k + 2 rows.
    const double degrees = static_cast<double>(n) - 2 - static_cast<double>(k - 1);
    for (std::size_t i = 0; i < k; ++i)
        if (const std::optional<double> r = whole[i])
        {
            rows[2 * i].value = r;
            // With n = 10, k = 3 and r = 0.6 there are 6 degrees and t = 0.6 * sqrt(6 / 0.64),
            // about 1.84. The clamp in ofRanks() keeps 1 - r * r from going negative through
            // rounding.
            const double t = *r * std::sqrt(degrees / (1 - *r * *r));
            rows[2 * i + 1].value = ComparisonStatistics::studentTwoSided(t, degrees);
        }
    std::vector<std::vector<double>> drawn(k);
    BootstrapDraws draws;
    // Each resample ranks its rows by the columns' tie groups, found once.
    const Ties outcomeTies = tiesOf(values);
    std::vector<std::size_t> counts;
    std::vector<std::vector<double>> ranked(k + 1);
    for (std::size_t b = 0; b < resamples && n > 0; ++b)
    {
        // One draw of rows serves the factors and the outcome alike, so each point's values stay
        // paired.
        const std::vector<std::size_t> picked = draws.resample(n);
        for (std::size_t i = 0; i < k; ++i)
            ranksOfDrawn(ties[i], picked, counts, ranked[i]);
        ranksOfDrawn(outcomeTies, picked, counts, ranked[k]);
        // Passed as a copy, because ofRanks() consumes its argument and `ranked` keeps its buffers
        // for the next resample. A resample without coefficients adds nothing to `drawn`.
        const std::vector<std::optional<double>> again = ofRanks(ranked);
        for (std::size_t i = 0; i < k; ++i)
            if (again[i])
                drawn[i].push_back(*again[i]);
    }
    // A p-value has no interval of its own: it says how far the PRCC's reaches.
    for (std::size_t i = 0; i < k; ++i)
        if (rows[2 * i].value)
            rows[2 * i].interval = BootstrapDraws::percentile95(drawn[i]);
    return rows;
}
} // namespace orvik

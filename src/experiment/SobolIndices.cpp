#include "experiment/SobolIndices.hpp"

#include "experiment/BootstrapDraws.hpp"

#include <charconv>
#include <limits>
#include <numeric>

namespace orvik
{
namespace
{
constexpr std::size_t unset = std::numeric_limits<std::size_t>::max();

// The i of "ABi" (1 to k), or 0 of any other role.
std::size_t abFactor(const std::string& role, std::size_t factors)
{
    if (role.size() < 3 || role.compare(0, 2, "AB") != 0 || role[2] == '0')
        return 0;
    std::size_t i = 0;
    const auto [end, error] = std::from_chars(role.data() + 2, role.data() + role.size(), i);
    if (error != std::errc() || end != role.data() + role.size() || i > factors)
        return 0;
    return i;
}

std::vector<SensitivityIndex> rowsOf(const std::vector<std::string>& factors)
{
    std::vector<SensitivityIndex> rows;
    for (const std::string& factor : factors)
        for (const char* index : {"S1", "ST"})
            rows.push_back({factor, "sobol", index, std::nullopt, std::nullopt});
    return rows;
}
} // namespace

Problem SobolIndices::arrange(const Design& design, SobolIndices& arranged)
{
    SobolIndices sobol;
    const std::size_t k = design.factors.size();
    for (const Design::Factor& factor : design.factors)
        sobol.factors.push_back(factor.name);
    std::uint64_t rows = 0;
    for (const Design::Point& point : design.points)
        rows = std::max(rows, point.row + 1);
    if (rows * (k + 2) != design.points.size())
        return Problem::because("a Sobol design of " + std::to_string(k) + " factors has " + std::to_string(k + 2) +
                                " points a base row (A, B, AB1 to AB" + std::to_string(k) + "), and " +
                                std::to_string(design.points.size()) + " points are not that for rows 0 to " +
                                std::to_string(rows == 0 ? 0 : rows - 1));
    const auto n = static_cast<std::size_t>(rows);
    sobol.a.assign(n, unset);
    sobol.b.assign(n, unset);
    sobol.ab.assign(k, std::vector<std::size_t>(n, unset));
    for (std::size_t p = 0; p < design.points.size(); ++p)
    {
        const Design::Point& point = design.points[p];
        // A row of 2^64 - 1 counted no rows above.
        if (point.row >= n)
            return Problem::because("cell " + std::to_string(point.cell) + " has the base row " +
                                    std::to_string(point.row) + ", beyond the design's " + std::to_string(n));
        std::size_t* slot = nullptr;
        if (point.role == "A")
            slot = &sobol.a[point.row];
        else if (point.role == "B")
            slot = &sobol.b[point.row];
        else if (const std::size_t i = abFactor(point.role, k); i > 0)
            slot = &sobol.ab[i - 1][point.row];
        else
            return Problem::because("cell " + std::to_string(point.cell) + " has the role '" + point.role +
                                    "', which is no role of a Sobol design of " + std::to_string(k) + " factors");
        if (*slot != unset)
            return Problem::because("cells " + std::to_string(design.points[*slot].cell) + " and " +
                                    std::to_string(point.cell) + " are both " + point.role + " of base row " +
                                    std::to_string(point.row));
        *slot = p;
    }
    arranged = std::move(sobol);
    return {};
}

SobolIndices::Estimate SobolIndices::estimate(const std::vector<double>& values,
                                              const std::vector<std::size_t>& rows) const
{
    Estimate estimate;
    estimate.first.resize(factors.size());
    estimate.total.resize(factors.size());
    if (rows.empty())
        return estimate;
    const double n = static_cast<double>(rows.size());
    double sum = 0;
    for (std::size_t j : rows)
        sum += values[a[j]] + values[b[j]];
    const double mean = sum / (2 * n);
    double squares = 0;
    for (std::size_t j : rows)
        squares += (values[a[j]] - mean) * (values[a[j]] - mean) + (values[b[j]] - mean) * (values[b[j]] - mean);
    const double variance = squares / (2 * n);
    if (!(variance > 0))
        return estimate;
    for (std::size_t i = 0; i < factors.size(); ++i)
    {
        double first = 0, total = 0;
        for (std::size_t j : rows)
        {
            const double fA = values[a[j]], fB = values[b[j]], fAB = values[ab[i][j]];
            first += fB * (fAB - fA);
            total += (fA - fAB) * (fA - fAB);
        }
        estimate.first[i] = first / n / variance;
        estimate.total[i] = total / n / (2 * variance);
    }
    return estimate;
}

std::vector<SensitivityIndex> SobolIndices::indices(const std::vector<double>& values, std::size_t resamples) const
{
    std::vector<SensitivityIndex> rows = rowsOf(factors);
    std::vector<std::size_t> all(a.size());
    std::iota(all.begin(), all.end(), std::size_t{0});
    const Estimate whole = estimate(values, all);
    // Each index's values over the resamples that give one.
    std::vector<std::vector<double>> drawn(rows.size());
    BootstrapDraws draws;
    for (std::size_t r = 0; r < resamples && !all.empty(); ++r)
    {
        const Estimate again = estimate(values, draws.resample(all.size()));
        for (std::size_t i = 0; i < factors.size(); ++i)
        {
            if (again.first[i])
                drawn[2 * i].push_back(*again.first[i]);
            if (again.total[i])
                drawn[2 * i + 1].push_back(*again.total[i]);
        }
    }
    for (std::size_t i = 0; i < factors.size(); ++i)
    {
        rows[2 * i].value = whole.first[i];
        rows[2 * i + 1].value = whole.total[i];
    }
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (rows[r].value)
            rows[r].interval = BootstrapDraws::percentile95(drawn[r]);
    return rows;
}
} // namespace orvik

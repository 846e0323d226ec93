/*
 * Turns a design and one outcome value per point into sensitivity figures with bootstrap
 * intervals. arrange() sorts the points into trajectories, checks them and reduces each to steps
 * that hold point indices. estimate() reads the values through those indices, so they must be in
 * the order of the design that was arranged. indices() calls it once on all trajectories for the
 * figures and once per resample for the intervals.
 */
#include "experiment/MorrisEffects.hpp"

#include "experiment/BootstrapDraws.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <numeric>

namespace orvik
{
namespace
{
// The r of "Tr", from 1; 0 of any other role.
std::uint64_t trajectoryOf(const std::string& role)
{
    // A leading zero is refused, so that T1 and T01 cannot both name trajectory 1; this also keeps
    // T0 out.
    if (role.size() < 2 || role[0] != 'T' || role[1] == '0')
        return 0;
    std::uint64_t r = 0;
    const auto [end, error] = std::from_chars(role.data() + 1, role.data() + role.size(), r);
    // The number must take up the rest of the role: 'T3x', or a number too large for 64 bits,
    // gives 0.
    return error == std::errc() && end == role.data() + role.size() ? r : 0;
}
} // namespace

Problem MorrisEffects::arrange(const Design& design, unsigned levels, MorrisEffects& arranged)
{
    if (levels < 2)
        return Problem::because("a Morris grid has at least 2 levels, not " + std::to_string(levels));
    MorrisEffects morris;
    const std::size_t k = design.factors.size();
    for (const Design::Factor& factor : design.factors)
        morris.factors.push_back(factor.name);
    morris.delta = levels / (2.0 * (levels - 1));
    // Trajectory number to its points by step.
    std::map<std::uint64_t, std::map<std::uint64_t, std::size_t>> found;
    for (std::size_t p = 0; p < design.points.size(); ++p)
    {
        const Design::Point& point = design.points[p];
        const std::uint64_t r = trajectoryOf(point.role);
        if (r == 0)
            return Problem::because("cell " + std::to_string(point.cell) + " has the role '" + point.role +
                                    "', which is no trajectory of a Morris design (T1, T2, ...)");
        // Together with the refusal of duplicates below, this bound lets a mere count of the steps
        // show later that none is absent.
        if (point.row > k)
            return Problem::because("cell " + std::to_string(point.cell) + " is step " + std::to_string(point.row) +
                                    " of " + point.role + ", whose steps are 0 to " + std::to_string(k) + " of " +
                                    std::to_string(k) + " factors");
        // emplace() leaves an existing entry alone, so on a duplicate `at` still leads to the
        // earlier point, which the message names.
        const auto [at, isNew] = found[r].emplace(point.row, p);
        if (!isNew)
            return Problem::because("cells " + std::to_string(design.points[at->second].cell) + " and " +
                                    std::to_string(point.cell) + " are both step " + std::to_string(point.row) +
                                    " of " + point.role);
    }
    for (const auto& [r, steps] : found)
    {
        const std::string name = "T" + std::to_string(r);
        // The step numbers are distinct and at most k, so k + 1 of them are exactly 0 to k, and
        // the at() calls below find each one.
        if (steps.size() != k + 1)
            return Problem::because("trajectory " + name + " has " + std::to_string(steps.size()) + " points, not " +
                                    std::to_string(k + 1) + " (steps 0 to " + std::to_string(k) + ")");
        std::vector<Step> trajectory;
        std::vector<bool> moved(k, false);
        for (std::uint64_t s = 0; s < k; ++s)
        {
            const Design::Point& before = design.points[steps.at(s)];
            const Design::Point& after = design.points[steps.at(s + 1)];
            std::vector<std::size_t> changed;
            // The comparison is exact: a factor that stays put must have the identical double in
            // both points, since a rounding difference would count as a change.
            for (std::size_t i = 0; i < k; ++i)
                if (before.values.at(i) != after.values.at(i))
                    changed.push_back(i);
            // A step that changes no factor is refused here too, as '0 factors'. With k steps that
            // each move a factor not moved before, every factor has moved once by the end.
            if (changed.size() != 1 || moved[changed.front()])
                return Problem::because("step " + std::to_string(s + 1) + " of trajectory " + name + " (cell " +
                                        std::to_string(after.cell) + ") changes " +
                                        (changed.size() == 1 ? "'" + morris.factors[changed.front()] +
                                                                   "' a second time"
                                                             : std::to_string(changed.size()) + " factors") +
                                        "; each step changes one factor, each factor once");
            const std::size_t i = changed.front();
            moved[i] = true;
            trajectory.push_back({steps.at(s), steps.at(s + 1), i, after.values[i] > before.values[i]});
        }
        morris.trajectories.push_back(std::move(trajectory));
    }
    // The result is handed over only here, so a refused design leaves the caller's object as it
    // was.
    arranged = std::move(morris);
    return {};
}

MorrisEffects::Estimate MorrisEffects::estimate(const std::vector<double>& values,
                                                const std::vector<std::size_t>& drawn) const
{
    const std::size_t k = factors.size();
    Estimate estimate{std::vector<std::optional<double>>(k), std::vector<std::optional<double>>(k),
                      std::vector<std::optional<double>>(k)};
    // Without trajectories there is nothing to average, and the figures stay without a value
    // instead of becoming 0 / 0.
    if (drawn.empty())
        return estimate;
    std::vector<std::vector<double>> effects(k);
    // A fall is divided by -delta, so the effect is that of raising the factor. With P = 4 delta
    // is 2/3: if a factor falls and the outcome goes from 5 to 3, the effect is -2 / (-2/3) = 3. A
    // trajectory drawn twice adds its effects twice.
    for (std::size_t t : drawn)
        for (const Step& step : trajectories[t])
            effects[step.factor].push_back((values[step.to] - values[step.from]) / (step.rose ? delta : -delta));
    for (std::size_t i = 0; i < k; ++i)
    {
        const std::vector<double>& ee = effects[i];
        // Each drawn trajectory moves every factor once, so n equals the number drawn and is not 0
        // here.
        const double n = static_cast<double>(ee.size());
        double sum = 0, absolute = 0;
        for (double e : ee)
        {
            sum += e;
            absolute += std::fabs(e);
        }
        const double mean = sum / n;
        estimate.mu[i] = mean;
        estimate.muStar[i] = absolute / n;
        // A sample deviation needs two effects; with a single one sigma stays without a value.
        if (ee.size() > 1)
        {
            double squares = 0;
            for (double e : ee)
                squares += (e - mean) * (e - mean);
            estimate.sigma[i] = std::sqrt(squares / (n - 1));
        }
    }
    return estimate;
}

std::vector<SensitivityIndex> MorrisEffects::indices(const std::vector<double>& values, std::size_t resamples) const
{
    std::vector<SensitivityIndex> rows;
    for (const std::string& factor : factors)
        for (const char* index : {"mu", "mu_star", "sigma"})
            rows.push_back({factor, "morris", index, std::nullopt, std::nullopt});
    // Row 3 * i + j is figure j of factor i, which must match the order in which the loop above
    // appended the rows.
    const auto put = [&](const Estimate& estimate, auto&& take) {
        for (std::size_t i = 0; i < factors.size(); ++i)
        {
            take(3 * i, estimate.mu[i]);
            take(3 * i + 1, estimate.muStar[i]);
            take(3 * i + 2, estimate.sigma[i]);
        }
    };
    std::vector<std::size_t> all(trajectories.size());
    std::iota(all.begin(), all.end(), std::size_t{0});
    put(estimate(values, all), [&](std::size_t r, std::optional<double> value) { rows[r].value = value; });
    std::vector<std::vector<double>> drawn(rows.size());
    BootstrapDraws draws;
    // Whole trajectories are resampled, not single effects, so the effects of one trajectory stay
    // together in each resample.
    for (std::size_t b = 0; b < resamples && !all.empty(); ++b)
        put(estimate(values, draws.resample(all.size())), [&](std::size_t r, std::optional<double> value) {
            if (value)
                drawn[r].push_back(*value);
        });
    // A row without a value, such as sigma of a single trajectory, gets no interval either.
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (rows[r].value)
            rows[r].interval = BootstrapDraws::percentile95(drawn[r]);
    return rows;
}
} // namespace orvik

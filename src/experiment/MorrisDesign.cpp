/*
 * Lays out random walks over the grid in whole level numbers, moving one factor per step, and
 * divides by P - 1 only as a point is stored. A factor that does not move thus keeps exactly the
 * same double. The draws are taken in a fixed order, so reordering them changes the design.
 */
#include "experiment/MorrisDesign.hpp"

namespace orvik
{
std::vector<Design::Point> MorrisDesign::units(std::uint64_t trajectories, std::size_t factors, unsigned levels,
                                               DesignDraws& draws)
{
    // On the grid's level numbers, a step is P/2 levels: exact until the end.
    const std::uint64_t step = levels / 2;
    const double last = static_cast<double>(levels - 1);
    std::vector<Design::Point> points;
    points.reserve(trajectories * (factors + 1));
    for (std::uint64_t t = 0; t < trajectories; ++t)
    {
        std::vector<std::uint64_t> level(factors);
        for (std::uint64_t& base : level)
            base = draws.below(step);
        std::vector<bool> up(factors);
        for (std::size_t f = 0; f < factors; ++f)
        {
            up[f] = draws.below(2) == 1;
            // Going down starts a step above the base.
            if (!up[f])
                level[f] += step;
        }
        const std::vector<std::uint64_t> order = draws.order(factors);
        const std::string role = "T" + std::to_string(t + 1);
        for (std::size_t s = 0; s <= factors; ++s)
        {
            if (s > 0)
            {
                const std::size_t moved = static_cast<std::size_t>(order[s - 1]);
                // With P = 4 the step is 2: a rising factor goes from 0 or 1 to 2 or 3 and a
                // falling one comes back, so the unsigned subtraction does not pass below 0.
                level[moved] = up[moved] ? level[moved] + step : level[moved] - step;
            }
            // The count of points so far becomes the cell number, which runs on across
            // trajectories: with 2 factors, T2 starts at cell 3.
            Design::Point point{points.size(), role, s, std::vector<double>(factors)};
            for (std::size_t f = 0; f < factors; ++f)
                point.values[f] = static_cast<double>(level[f]) / last;
            points.push_back(std::move(point));
        }
    }
    return points;
}
} // namespace orvik

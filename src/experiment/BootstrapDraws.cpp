#include "experiment/BootstrapDraws.hpp"

#include <algorithm>
#include <cmath>

namespace orvik
{
std::uint64_t BootstrapDraws::next()
{
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

double BootstrapDraws::unit()
{
    return static_cast<double>(next() >> 11) * 0x1.0p-53;
}

std::size_t BootstrapDraws::index(std::size_t n)
{
    // unit() < 1, yet the product may round up to n itself.
    const auto drawn = static_cast<std::size_t>(unit() * static_cast<double>(n));
    return std::min(drawn, n - 1);
}

std::vector<std::size_t> BootstrapDraws::resample(std::size_t n)
{
    std::vector<std::size_t> drawn(n);
    for (std::size_t& i : drawn)
        i = index(n);
    return drawn;
}

std::optional<ComparisonStatistics::Interval> BootstrapDraws::percentile95(std::vector<double>& values)
{
    if (values.empty())
        return std::nullopt;
    std::sort(values.begin(), values.end());
    const auto at = [&](double q) {
        const double rank = q * static_cast<double>(values.size() - 1);
        const auto below = static_cast<std::size_t>(std::floor(rank));
        const std::size_t above = std::min(below + 1, values.size() - 1);
        return values[below] + (rank - static_cast<double>(below)) * (values[above] - values[below]);
    };
    return ComparisonStatistics::Interval{at(0.025), at(0.975)};
}
} // namespace orvik

#ifndef ORVIK_BOOTSTRAP_DRAWS_HPP
#define ORVIK_BOOTSTRAP_DRAWS_HPP

#include "experiment/ComparisonStatistics.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace orvik
{
// The draws of a percentile bootstrap, the same on every machine: SplitMix64
// and a mapping of its words to [0, 1) and to indices written here, not the
// standard library's distributions, whose output differs between libraries.
// Each analysis starts its own from `fixedSeed`, so an outcome's intervals
// do not depend on what else was analysed with it.
class BootstrapDraws
{
public:
    static constexpr std::uint64_t fixedSeed = 0x5eed5a17e11ab0e5ULL;
    static constexpr std::size_t defaultResamples = 1000;

    explicit BootstrapDraws(std::uint64_t seed = fixedSeed) : state(seed) {}

    std::uint64_t next();
    // The top 53 bits as a fraction: 0 <= unit() < 1.
    double unit();
    // 0 <= index(n) < n, for n from 1 (as good as uniform for any n a design has).
    std::size_t index(std::size_t n);
    // `n` indices drawn with replacement from 0..n-1.
    std::vector<std::size_t> resample(std::size_t n);

    // The 2.5 % and 97.5 % points of `values` (linear between order
    // statistics, the rank at q (m - 1)); none of no value. Sorts `values`.
    static std::optional<ComparisonStatistics::Interval> percentile95(std::vector<double>& values);

private:
    std::uint64_t state;
};
} // namespace orvik

#endif

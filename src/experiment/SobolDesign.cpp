#include "experiment/SobolDesign.hpp"

#include <boost/random/sobol.hpp>

namespace orvik
{
std::vector<Design::Point> SobolDesign::units(std::uint64_t rows, std::size_t factors)
{
    boost::random::sobol sequence(2 * factors);
    std::vector<double> a(rows * factors), b(rows * factors);
    for (std::uint64_t r = 0; r < rows; ++r)
    {
        // The engine's 64 bits, of which a double holds the top 53.
        for (std::size_t f = 0; f < factors; ++f)
            a[r * factors + f] = static_cast<double>(sequence() >> 11) * 0x1p-53;
        for (std::size_t f = 0; f < factors; ++f)
            b[r * factors + f] = static_cast<double>(sequence() >> 11) * 0x1p-53;
    }
    std::vector<Design::Point> points;
    points.reserve(rows * (factors + 2));
    const auto add = [&](const std::string& role, std::uint64_t row, const std::vector<double>& from,
                         std::size_t takenFromB) {
        Design::Point point{points.size(), role, row, {}};
        point.values.assign(from.begin() + static_cast<std::ptrdiff_t>(row * factors),
                            from.begin() + static_cast<std::ptrdiff_t>((row + 1) * factors));
        if (takenFromB < factors)
            point.values[takenFromB] = b[row * factors + takenFromB];
        points.push_back(std::move(point));
    };
    for (std::uint64_t r = 0; r < rows; ++r)
        add("A", r, a, factors);
    for (std::uint64_t r = 0; r < rows; ++r)
        add("B", r, b, factors);
    for (std::size_t i = 0; i < factors; ++i)
        for (std::uint64_t r = 0; r < rows; ++r)
            add("AB" + std::to_string(i + 1), r, a, i);
    return points;
}
} // namespace orvik

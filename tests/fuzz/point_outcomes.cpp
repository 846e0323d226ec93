// The runs' CSV a sensitivity analysis reads: the first line names the
// outcomes asked for (comma-separated; empty: none), the rest is the file,
// read for a design of three points, cells 0 to 2, of one factor.
#include "experiment/Design.hpp"
#include "experiment/PointOutcomes.hpp"
#include "fuzz/FuzzCheck.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

using namespace orvik;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = text.find('\n');
    if (newline == std::string::npos)
        return 0;
    std::vector<std::string> asked;
    std::istringstream names(text.substr(0, newline));
    for (std::string name; std::getline(names, name, ',') && asked.size() < 16;)
        asked.push_back(name);
    Design design;
    design.factors.push_back({"hunger.interval", 0, 0});
    for (std::uint64_t cell = 0; cell < 3; ++cell)
        design.points.push_back({cell, "LHS", cell, {static_cast<double>(cell)}});
    std::istringstream runs(text.substr(newline + 1));
    PointOutcomes::Values values;
    values.outcomes = {"untouched"};
    if (PointOutcomes::read(runs, "runs.csv", design, asked, values))
    {
        FUZZ_CHECK(values.outcomes.size() == 1 && values.outcomes[0] == "untouched");
        return 0;
    }
    // Each outcome asked is there, in its order; every value of a point that has one is a number.
    if (!asked.empty())
        FUZZ_CHECK(values.outcomes == asked);
    FUZZ_CHECK(!values.outcomes.empty() && values.values.size() == values.outcomes.size());
    for (const std::vector<double>& outcome : values.values)
    {
        FUZZ_CHECK(outcome.size() == design.points.size());
        for (double value : outcome)
            FUZZ_CHECK(std::isfinite(value));
    }
    FUZZ_CHECK(values.missing.size() <= design.points.size() * (values.outcomes.size() + 1));
    return 0;
}

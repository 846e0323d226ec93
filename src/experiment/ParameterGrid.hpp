#ifndef ORVIK_PARAMETER_GRID_HPP
#define ORVIK_PARAMETER_GRID_HPP

#include "common/ColonyParameters.hpp"
#include "experiment/Design.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvik
{
// The parameter settings of an experiment: values fixed for every run
// (--set) and the values each varied parameter takes (--vary), whose every
// combination is a cell. Cells are numbered from 0 with the first --vary
// changing slowest; every cell runs on the same seeds, so differences
// between cells are paired by seed.
class ParameterGrid
{
public:
    // Most values one --vary range may give, and most cells in all.
    static constexpr std::uint64_t maxValues = 10000;
    static constexpr std::uint64_t maxCells = 100000;

    // Takes NAME=VALUE for every cell; an empty string or one line.
    std::string set(const std::string& assignment);
    // Takes NAME=V1,V2,... or NAME=FIRST:STEP:LAST; an empty string or one line.
    std::string vary(const std::string& text);
    // Takes a design's points as the cells, in its order, instead of every
    // combination of varied values; an empty string or one line.
    std::string design(const Design& design);
    // After every set() and vary(): each cell's ranges (NAME.min <= NAME.max)
    // hold, and there are not too many cells. `names`, when given, receives
    // the parameters a refusal is about: a range's two, or every varied one.
    std::string check(std::vector<std::string>* names = nullptr) const;

    std::uint64_t cells() const;
    bool varied() const { return !axes.empty() || designed(); }
    bool designed() const { return !factorNames.empty(); }
    // A design's seed as a summary records it: empty for a design read from a file.
    const std::optional<std::string>& designSeed() const { return seedText; }
    // The design the cells are the points of, without its points (its
    // method, size, levels, seed and factors): what its charts record.
    const std::optional<Design>& designOutline() const { return outline; }
    // Whether a summary records parameters: any set or varied.
    bool recorded() const { return !fixed.empty() || !axes.empty() || designed(); }

    ColonyParameters parameters(std::uint64_t cell) const;
    // NAME=VALUE for every parameter set or varied, as a worker takes them.
    std::vector<std::string> assignments(std::uint64_t cell) const;
    // The names of the parameters set or varied, in the table's order, and a
    // cell's values of them, formatted: the summary's columns.
    std::vector<std::string> columns() const;
    std::vector<std::string> values(std::uint64_t cell) const;

private:
    struct Axis
    {
        std::string name;
        std::vector<double> values;
    };
    // Which value of each axis a cell takes.
    std::vector<std::size_t> choice(std::uint64_t cell) const;

    std::vector<std::pair<std::string, double>> fixed; // in the order given
    std::vector<Axis> axes;
    // A design's factors and its points' values, point after point.
    std::vector<std::string> factorNames;
    std::vector<double> pointValues;
    std::optional<std::string> seedText;
    std::optional<Design> outline;
};
} // namespace orvik

#endif

#ifndef ORVIK_DESIGN_FILE_HPP
#define ORVIK_DESIGN_FILE_HPP

#include "common/Problem.hpp"
#include "experiment/Design.hpp"
#include "experiment/ParameterGrid.hpp"

#include <cstddef>
#include <cstdint>
#include <istream>
#include <ostream>
#include <stdexcept>
#include <string>

namespace orvik
{
// A design's points as a CSV file: the header `cell,role,row` and one column
// per factor, headed by the parameter's name; then one line per point, its
// values as the runs use them. The one reader of such files: whatever it
// accepts is a design whose structure the method needs, the method told by
// the roles (LHS; A, B, AB1 ... ABk; T1 ... TR):
//   cells 0, 1, ... in order, one per line;
//   Latin hypercube: row = cell;
//   Sobol: A rows 0..N-1, B rows 0..N-1, then AB1 ... ABk rows 0..N-1, ABi's
//   row r being A's row r with the i-th factor's value of B's row r;
//   Morris: T1 steps 0..k, T2 steps 0..k, ..., each step changing one factor
//   the trajectory has not changed before.
class DesignFile
{
public:
    // No design line comes near this many characters; a longer one is not one.
    static constexpr std::size_t longestLine = 4096;
    // Every point is a cell of the experiment.
    static constexpr std::uint64_t maxPoints = ParameterGrid::maxCells;

    // What read(path) throws: the message says the file, line and column.
    struct Refused : std::invalid_argument
    {
        using std::invalid_argument::invalid_argument;
    };

    // The design in the file at `path`, or Refused.
    static Design read(const std::string& path);
    // The same without throwing: no problem and `design` filled, or the reason.
    static Problem read(const std::string& path, Design& design);
    // Reads a design from `in`; `name` is the file as messages call it.
    static Problem read(std::istream& in, const std::string& name, Design& design);

    // The file's text: header and points, each value formatted as the
    // parameter table writes it.
    static void write(const Design& design, std::ostream& out);
    // Writes the file at `path` whole or not at all (OutputFile); no problem, or the reason.
    static Problem write(const Design& design, const std::string& path);

    // "LHS", "Sobol", "Morris": as messages name a method.
    static const char* methodName(Design::Method method);
};
} // namespace orvik

#endif

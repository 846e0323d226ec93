#ifndef ORVIK_SENSITIVITY_ANALYSIS_HPP
#define ORVIK_SENSITIVITY_ANALYSIS_HPP

#include "common/Problem.hpp"
#include "experiment/Design.hpp"
#include "experiment/MorrisEffects.hpp"
#include "experiment/RankCorrelation.hpp"
#include "experiment/SensitivityIndex.hpp"
#include "experiment/SobolIndices.hpp"

#include <cstddef>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

namespace orvik
{
// The indices of a design's method (Sobol, Morris or Latin hypercube) from
// one value per point, and the CSV they are written as:
//   outcome,parameter,method,index,value,ci95_low,ci95_high
// one row per outcome, factor and index, in the order given, the factors in
// the design's; a value or interval that is none is left empty. Figures
// have six significant digits, whatever the locale.
class SensitivityAnalysis
{
public:
    static constexpr std::size_t mostResamples = 100000;

    // The analysis of `design`; `levels` is the Morris grid's P. A problem
    // says how the design is not one of its method.
    static Problem of(const Design& design, unsigned levels, SensitivityAnalysis& analysis);

    std::vector<SensitivityIndex> indices(const std::vector<double>& values, std::size_t resamples) const;

    static void writeHeader(std::ostream& out);
    static void writeRows(std::ostream& out, const std::string& outcome, const std::vector<SensitivityIndex>& rows);

private:
    std::variant<SobolIndices, MorrisEffects, RankCorrelation> method;
};
} // namespace orvik

#endif

#ifndef ORVIK_SENSITIVITY_CHART_HPP
#define ORVIK_SENSITIVITY_CHART_HPP

#include "experiment/Design.hpp"
#include "experiment/SensitivityIndex.hpp"
#include "report/ChartDescription.hpp"

#include <ostream>
#include <string>
#include <vector>

namespace orvik
{
// The chart of a sensitivity analysis: one panel per outcome, one above the
// other. Sobol: the factors sorted by total order, each a pair of
// horizontal bars, S1 and ST, with their 95 % intervals as whiskers. Latin
// hypercube: the factors sorted by |PRCC|, a bar each from 0 with its
// interval. Morris: mu* across, sigma up, a labelled point per factor with
// the interval of mu* as a whisker.
class SensitivityChart
{
public:
    struct Outcome
    {
        std::string name;
        std::vector<SensitivityIndex> indices; // as the analysis gives them
    };

    // `description` goes in the SVG's <metadata>: the runs and the design.
    static void write(std::ostream& out, Design::Method method, const std::vector<Outcome>& outcomes,
                      const ChartDescription& description);
};
} // namespace orvik

#endif

#ifndef ORVIK_DESIGN_DESCRIPTION_HPP
#define ORVIK_DESIGN_DESCRIPTION_HPP

#include "experiment/Design.hpp"
#include "experiment/SummaryTable.hpp"
#include "report/ChartDescription.hpp"

#include <string>

namespace orvik
{
// A design as a chart's metadata names it, and whether a design given to a
// merge is the one its slices ran, so that what the merge's charts record
// is what the one process's do.
class DesignDescription
{
public:
    // The method, size, a Morris design's levels and the design's seed when
    // known, and each factor with its range when known, formatted as the
    // summary writes the parameter's values.
    static ChartDescription::DesignText of(const Design& design);
    // Empty, or one line saying how `design` cannot be the design of
    // `summary`'s runs: not a design's study, another number of points, a
    // factor that is no column, or another seed where both record one.
    static std::string mismatch(const Design& design, const SummaryTable& summary);
};
} // namespace orvik

#endif

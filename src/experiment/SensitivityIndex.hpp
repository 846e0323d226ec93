#ifndef ORVIK_SENSITIVITY_INDEX_HPP
#define ORVIK_SENSITIVITY_INDEX_HPP

#include "experiment/ComparisonStatistics.hpp"

#include <optional>
#include <string>

namespace orvik
{
// One index of one factor: a row of the sensitivity CSV but for its outcome.
// A value the points cannot give (an outcome that never varies, fewer
// points than the method needs) is none, and so is its interval; an interval
// is none too where no resample gives a value, or none was asked for.
struct SensitivityIndex
{
    std::string parameter;
    const char* method = "";
    const char* index = "";
    std::optional<double> value;
    std::optional<ComparisonStatistics::Interval> interval;
};
} // namespace orvik

#endif

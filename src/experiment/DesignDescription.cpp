/*
 * Puts a design into the text form a chart's metadata takes, and compares a design with a merged
 * summary. The comparison goes from the coarse to the fine: whether the summary belongs to a
 * design at all, then its cells, its factors and last its seed, and the first difference found is
 * the one returned.
 */
#include "experiment/DesignDescription.hpp"

#include "common/ParameterTable.hpp"

#include <algorithm>
#include <set>

namespace orvik
{
ChartDescription::DesignText DesignDescription::of(const Design& design)
{
    ChartDescription::DesignText text;
    switch (design.method)
    {
    case Design::Method::lhs:
        text.method = "lhs";
        break;
    case Design::Method::sobol:
        text.method = "sobol";
        break;
    case Design::Method::morris:
        text.method = "morris";
        // Levels belong to a Morris grid alone; for the other methods the field keeps its default.
        text.levels = design.levels;
        break;
    }
    text.size = design.size;
    if (design.seedKnown)
        text.seed = std::to_string(design.seed);
    for (const Design::Factor& factor : design.factors)
    {
        // The range starts empty and stays so when the ends do not differ or the parameter table
        // does not know the name.
        ChartDescription::DesignText::Factor named{factor.name, {}};
        // A design file knows the names alone (both ends 0); a range made here has LO below HI.
        if (factor.low < factor.high)
            if (const ParameterTable::Parameter* parameter = ParameterTable::find(factor.name))
                named.range = parameter->format(factor.low) + ":" + parameter->format(factor.high);
        text.factors.push_back(std::move(named));
    }
    return text;
}

std::string DesignDescription::mismatch(const Design& design, const SummaryTable& summary)
{
    if (!summary.hasDesignSeed)
        return "the merged summary is no design's study (it has no design_seed column)";
    std::set<std::uint64_t> cells;
    for (const SummaryTable::Row& row : summary.rows)
        cells.insert(row.cell);
    // The set holds distinct cells in ascending order, so a count equal to the points and a
    // largest cell of count - 1 together mean cells 0 .. count - 1 without a gap. Cells 0, 1, 3
    // match three points in number but fail, as 3 + 1 is not 3.
    if (cells.size() != design.points.size() || (!cells.empty() && *cells.rbegin() + 1 != cells.size()))
        return "the design has " + std::to_string(design.points.size()) + " points where the merged summary has " +
               std::to_string(cells.size()) + " cells";
    for (const Design::Factor& factor : design.factors)
        if (std::find(summary.parameters.begin(), summary.parameters.end(), factor.name) == summary.parameters.end())
            return "the design's factor " + factor.name + " is no column of the merged summary";
    // A design file records no seed, and slices that ran one recorded none.
    if (design.seedKnown)
        for (const SummaryTable::Row& row : summary.rows)
            if (!row.designSeed.empty() && row.designSeed != std::to_string(design.seed))
                return "the design's seed " + std::to_string(design.seed) + " is not the slices' design_seed " +
                       row.designSeed;
    return {};
}
} // namespace orvik

#include "experiment/SensitivityAnalysis.hpp"

#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>

namespace orvik
{
namespace
{
void writeFigure(std::ostream& out, std::optional<double> value)
{
    out << ',';
    if (!value)
        return;
    std::ostringstream text;
    text.imbue(std::locale::classic());
    // -0 is 0: a sign that says nothing.
    text << std::setprecision(6) << (*value == 0 ? 0.0 : *value);
    out << text.str();
}
} // namespace

Problem SensitivityAnalysis::of(const Design& design, unsigned levels, SensitivityAnalysis& analysis)
{
    if (design.factors.empty())
        return Problem::because("the design has no factor");
    if (design.points.empty())
        return Problem::because("the design has no point");
    for (const Design::Point& point : design.points)
        if (point.values.size() != design.factors.size())
            return Problem::because("cell " + std::to_string(point.cell) + " has " +
                                    std::to_string(point.values.size()) + " values for " +
                                    std::to_string(design.factors.size()) + " factors");
    switch (design.method)
    {
    case Design::Method::sobol:
    {
        SobolIndices sobol;
        if (const Problem problem = SobolIndices::arrange(design, sobol))
            return problem;
        analysis.method = std::move(sobol);
        return {};
    }
    case Design::Method::morris:
    {
        MorrisEffects morris;
        if (const Problem problem = MorrisEffects::arrange(design, levels, morris))
            return problem;
        analysis.method = std::move(morris);
        return {};
    }
    case Design::Method::lhs:
        break;
    }
    RankCorrelation lhs;
    if (const Problem problem = RankCorrelation::arrange(design, lhs))
        return problem;
    analysis.method = std::move(lhs);
    return {};
}

std::vector<SensitivityIndex> SensitivityAnalysis::indices(const std::vector<double>& values,
                                                           std::size_t resamples) const
{
    return std::visit([&](const auto& chosen) { return chosen.indices(values, resamples); }, method);
}

void SensitivityAnalysis::writeHeader(std::ostream& out)
{
    out << "outcome,parameter,method,index,value,ci95_low,ci95_high\n";
}

void SensitivityAnalysis::writeRows(std::ostream& out, const std::string& outcome,
                                    const std::vector<SensitivityIndex>& rows)
{
    for (const SensitivityIndex& row : rows)
    {
        out << outcome << ',' << row.parameter << ',' << row.method << ',' << row.index;
        writeFigure(out, row.value);
        writeFigure(out, row.interval ? std::optional<double>(row.interval->low) : std::nullopt);
        writeFigure(out, row.interval ? std::optional<double>(row.interval->high) : std::nullopt);
        out << '\n';
    }
}
} // namespace orvik

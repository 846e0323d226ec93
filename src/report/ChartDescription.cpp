#include "report/ChartDescription.hpp"

#include "output/ProgramNames.hpp"
#include "output/ProgramVersion.hpp"

#include <algorithm>

namespace orvik
{
std::vector<ChartDescription::Parameter>
ChartDescription::parametersOf(const std::vector<std::string>& columns,
                               const std::vector<std::vector<std::string>>& cellValues)
{
    std::vector<Parameter> result;
    for (std::size_t column = 0; column < columns.size(); ++column)
    {
        Parameter parameter{columns[column], {}};
        for (const std::vector<std::string>& values : cellValues)
            if (std::find(parameter.values.begin(), parameter.values.end(), values.at(column)) ==
                parameter.values.end())
                parameter.values.push_back(values.at(column));
        result.push_back(std::move(parameter));
    }
    return result;
}

std::string ChartDescription::text() const
{
    std::string text = std::string("program: ") + programs::headless + " " + ProgramVersion::number() + "\n";
    if (seed)
        text += "seed: " + std::to_string(*seed) + "\n";
    else if (!seeds.empty())
        text += "seeds: " + seeds + "\n";
    if (!shard.empty())
        text += "shard: " + shard + "\n";
    if (ticks > 0)
        text += "ticks: " + std::to_string(ticks) + "\nevery: " + std::to_string(every) + "\n";
    for (const Parameter& parameter : parameters)
    {
        // A factor's values are the design's points: the design says them.
        if (design && std::any_of(design->factors.begin(), design->factors.end(),
                                  [&](const DesignText::Factor& factor) { return factor.name == parameter.name; }))
            continue;
        std::string values;
        for (const std::string& value : parameter.values)
            values += (values.empty() ? "" : ",") + value;
        text += std::string(parameter.values.size() > 1 ? "vary: " : "set: ") + parameter.name + "=" + values + "\n";
    }
    if (design)
    {
        text += "design: " + design->method + "\ndesign_size: " + std::to_string(design->size) + "\n";
        if (design->levels > 0)
            text += "design_levels: " + std::to_string(design->levels) + "\n";
        if (!design->seed.empty())
            text += "design_seed: " + design->seed + "\n";
        for (const DesignText::Factor& factor : design->factors)
            text += "factor: " + factor.name + (factor.range.empty() ? "" : "=" + factor.range) + "\n";
    }
    if (baseline)
        text += "baseline: cell " + std::to_string(*baseline) + "\n";
    return text;
}

void ChartDescription::write(std::ostream& out) const
{
    out << "<metadata>\n" << escaped(text()) << "</metadata>\n";
}

std::string ChartDescription::escaped(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (char c : text)
        switch (c)
        {
        case '&':
            result += "&amp;";
            break;
        case '<':
            result += "&lt;";
            break;
        case '>':
            result += "&gt;";
            break;
        default:
            result += c;
        }
    return result;
}
} // namespace orvik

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
    else
        text += "seeds: " + seeds + "\n";
    if (!shard.empty())
        text += "shard: " + shard + "\n";
    text += "ticks: " + std::to_string(ticks) + "\nevery: " + std::to_string(every) + "\n";
    for (const Parameter& parameter : parameters)
    {
        std::string values;
        for (const std::string& value : parameter.values)
            values += (values.empty() ? "" : ",") + value;
        text += std::string(parameter.values.size() > 1 ? "vary: " : "set: ") + parameter.name + "=" + values + "\n";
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

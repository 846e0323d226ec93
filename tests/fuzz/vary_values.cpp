// NAME=V1,V2,... or NAME=FIRST:STEP:LAST as --vary and an experiment file's
// [vary] give it: the values each cell takes.
#include "common/ParameterTable.hpp"
#include "experiment/ParameterGrid.hpp"
#include "fuzz/FuzzCheck.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using namespace orvik;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    ParameterGrid grid;
    const std::string problem = grid.vary(text);
    if (!problem.empty())
    {
        FUZZ_CHECK(problem.find('\n') == std::string::npos || text.find('\n') != std::string::npos);
        FUZZ_CHECK(!grid.varied() && grid.cells() == 1);
        return 0;
    }
    FUZZ_CHECK(grid.varied());
    const std::uint64_t cells = grid.cells();
    FUZZ_CHECK(cells >= 1 && cells <= ParameterGrid::maxValues);
    const std::string name = text.substr(0, text.find('='));
    const ParameterTable::Parameter* parameter = ParameterTable::find(name);
    FUZZ_CHECK(parameter != nullptr);
    FUZZ_CHECK(grid.columns() == std::vector<std::string>{name});
    // Every cell's value is one of the parameter's, written as a summary
    // writes it, reading back as that value, and no two cells alike.
    std::vector<std::string> seen;
    for (std::uint64_t cell = 0; cell < cells && cell < 256; ++cell)
    {
        const std::vector<std::string> values = grid.values(cell);
        FUZZ_CHECK(values.size() == 1);
        double value = 0;
        FUZZ_CHECK(ParameterTable::parse(name, values[0], value).empty());
        FUZZ_CHECK(std::isfinite(value) && value >= parameter->least && value <= parameter->most);
        FUZZ_CHECK(parameter->get(grid.parameters(cell)) == value || !parameter->whole);
        FUZZ_CHECK(grid.assignments(cell) == std::vector<std::string>{name + "=" + values[0]});
        for (const std::string& earlier : seen)
            FUZZ_CHECK(earlier != values[0]);
        seen.push_back(values[0]);
    }
    return 0;
}

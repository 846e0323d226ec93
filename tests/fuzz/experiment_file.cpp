// An experiment file (`run FILE.toml`), read as the command reads it, with
// each parameter's value checked as --vary checks it.
#include "experiment/ParameterGrid.hpp"
#include "fuzz/FuzzCheck.hpp"
#include "fuzz/ScratchFolder.hpp"
#include "headless/ExperimentFile.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace orvik;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path =
        ScratchFolder::write("t0.toml", std::string_view(reinterpret_cast<const char*>(data), size));
    auto check = [](const std::string& name, const std::string& value) {
        ParameterGrid grid;
        return grid.vary(name + "=" + value);
    };
    OptionFields fields;
    fields.seeds = "untouched";
    ExperimentFile::KeyLines lines;
    const std::string problem = ExperimentFile::read(path, check, fields, &lines);
    if (!problem.empty())
    {
        // One line for a terminal, at the file, and nothing taken.
        FUZZ_CHECK(problem.rfind(path, 0) == 0 || problem.rfind("cannot read " + path, 0) == 0);
        for (const char c : problem)
            FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f);
        FUZZ_CHECK(fields.seeds == "untouched" && lines.empty());
        return 0;
    }
    // Taken: the one key needed, each key at a line of the file, and every
    // parameter's value one --vary takes. Only each value alone: a value
    // listed twice is the experiment's check, said at the key as well.
    FUZZ_CHECK(!fields.seeds.empty() && lines.count("seeds") == 1);
    std::size_t fileLines = 1;
    for (std::size_t i = 0; i < size; ++i)
        fileLines += data[i] == '\n';
    for (const auto& [key, line] : lines)
        FUZZ_CHECK(line >= 1 && line <= fileLines);
    ParameterGrid grid;
    for (const std::string& assignment : fields.assignments)
        FUZZ_CHECK(grid.set(assignment).empty());
    for (const std::string& variation : fields.variations)
    {
        const std::size_t equals = variation.find('=');
        FUZZ_CHECK(equals != std::string::npos);
        for (std::size_t begin = equals + 1;;)
        {
            const std::size_t comma = variation.find(',', begin);
            const std::string value = variation.substr(begin, comma - begin);
            FUZZ_CHECK(ParameterGrid().vary(variation.substr(0, equals + 1) + value).empty());
            if (comma == std::string::npos)
                break;
            begin = comma + 1;
        }
    }
    return 0;
}

/*
 * Reads one run's CSV back in a single pass, feeding it in chunks to a SeedReportReader whose
 * callback hands each row to both the chart's run and the summary. An empty return means success;
 * any other begins with a space or colon, ready to follow the file's name. `figures` is set only
 * on success, while `run` may already hold rows when a fault is found.
 */
#include "experiment/RunCsv.hpp"

#include "experiment/SeedReportReader.hpp"

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace orvik
{
std::string RunCsv::read(const std::string& path, std::uint32_t seed, std::uint32_t ticks, std::uint32_t every,
                         std::optional<std::pair<std::uint32_t, std::uint32_t>> hill, SeedSummary& figures,
                         SpreadPlot::Run& run)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status))
        return " is missing";
    // A pipe or a device could hold the reader up forever.
    if (!std::filesystem::is_regular_file(status))
        return " is not a regular file";
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::string(": ") + std::strerror(errno);
    SeedReportReader reader(ticks, every, SeedReportReader::Input::csv);
    std::optional<SeedSummary> read;
    reader.onRow([&](const ColonySnapshot& row) {
        run.add(row);
        // The first row sets up the summary, with the status "ok", and is then added like the
        // others.
        if (!read)
            read = SeedSummary::failed(seed, ticks, every, "ok", hill, row);
        read->add(row);
    });
    // The reader stops at its first fault, so a file of any size is read no further.
    std::array<char, 1 << 16> buffer;
    while (reader.problem().empty() && file)
    {
        file.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        // The last read usually comes up short and ends the loop, but its gcount() bytes are still
        // fed.
        reader.feed(std::string_view(buffer.data(), static_cast<std::size_t>(file.gcount())));
    }
    if (file.bad())
        return ": reading failed";
    if (const std::string& problem = reader.finish(); !problem.empty())
        return ": " + problem;
    if (!read)
        return ": it holds no rows";
    figures = *read;
    return {};
}
} // namespace orvik

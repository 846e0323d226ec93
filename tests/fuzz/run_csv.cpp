// A run's CSV as `merge --plot` reads it: the first line is the run's row
// of a summary (seed, status, ..., as a plain experiment writes it), the
// rest the CSV its --csv-dir holds for that seed.
#include "experiment/MergedChart.hpp"
#include "experiment/SeedList.hpp"
#include "experiment/SeedSummary.hpp"
#include "experiment/SummaryTable.hpp"
#include "fuzz/FuzzCheck.hpp"
#include "fuzz/ScratchFolder.hpp"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

using namespace orvik;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = text.find('\n');
    if (newline == std::string::npos)
        return 0;
    const std::string summaryText = std::string(SeedSummary::csvHeader()) + "\n" + text.substr(0, newline + 1);
    SummaryTable summary;
    if (summary.read(summaryText) || summary.rows.size() != 1)
        return 0;
    const SummaryTable::Row& row = summary.rows.front();
    // Long runs of short intervals are cut short by the file's end; a CSV
    // that long is past what the fuzzer makes.
    if (row.ticks / (row.every == 0 ? 1 : row.every) > 100000)
        return 0;
    const std::string folder = (ScratchFolder::path() / "runs").string();
    ScratchFolder::write("runs/seed-" + std::to_string(row.seed) + ".csv", text.substr(newline + 1));
    SeedList seeds;
    SeedList::parse(std::to_string(row.seed), seeds);
    std::ostringstream chart;
    const std::string problem = MergedChart::write(summary, seeds, folder, &chart, nullptr);
    std::filesystem::remove(ScratchFolder::path() / "runs" / ("seed-" + std::to_string(row.seed) + ".csv"));
    if (!problem.empty())
    {
        // One line, and no chart begun.
        FUZZ_CHECK(problem.find('\n') == std::string::npos);
        FUZZ_CHECK(chart.str().empty());
        return 0;
    }
    FUZZ_CHECK(chart.str().rfind("<svg", 0) == 0 || chart.str().rfind("<?xml", 0) == 0);
    return 0;
}

#ifndef ORVIK_SEED_REPORT_READER_HPP
#define ORVIK_SEED_REPORT_READER_HPP

#include "sim/ColonySnapshot.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace orvik
{
// Reads a worker's standard output (see SeedWorker) as it arrives, in
// pieces of any size, holding no more than one line of it: an experiment
// over millions of checkpoints keeps its memory flat. Each complete row is
// checked against the checkpoint due and handed on at once.
class SeedReportReader
{
public:
    // No line of a report comes near this many characters.
    static constexpr std::size_t longestLine = 4096;

    // What is read: a worker's report, or a run's CSV alone as --csv-dir
    // wrote it (the report without its hill and images lines).
    enum class Input
    {
        report,
        csv
    };

    SeedReportReader(std::uint32_t ticks, std::uint32_t every, Input input = Input::report);

    // Where the report's CSV (every line after the first two, the header
    // included) goes as its lines arrive; nothing when null.
    void sendCsvTo(std::ostream* csv) { csvOut = csv; }
    // Called with each row that is the checkpoint due.
    void onRow(std::function<void(const ColonySnapshot&)> call) { rowCall = std::move(call); }

    void feed(std::string_view bytes);
    // The output has ended: returns the problem (see problem()).
    const std::string& finish();

    // Empty while everything read so far fits a complete report; after
    // finish(), empty only for a complete one. Otherwise what is wrong,
    // and reading stops there.
    const std::string& problem() const { return fault; }

    bool hasHill() const { return hill.has_value(); }
    std::uint32_t hillRow() const { return hill ? hill->first : 0; }
    std::uint32_t hillColumn() const { return hill ? hill->second : 0; }
    // The fingerprint of the images the worker ran with, once read.
    const std::string& images() const { return imageSizes; }
    // The tick-0 row, once read.
    const std::optional<ColonySnapshot>& tickZero() const { return firstRow; }
    std::uint64_t rows() const { return rowCount; }

private:
    void line(std::string_view text);
    // How faults name what is read.
    const char* noun() const;
    std::string noHeader() const;

    std::uint32_t ticks, every;
    Input input;
    std::ostream* csvOut = nullptr;
    std::function<void(const ColonySnapshot&)> rowCall;
    enum class Stage
    {
        hill,
        images,
        header,
        rows
    } stage = Stage::hill;
    std::string pending; // a line not yet complete
    bool anything = false;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> hill;
    std::string imageSizes;
    std::optional<ColonySnapshot> firstRow;
    std::uint64_t rowCount = 0;
    std::uint64_t expected = 0; // the tick of the checkpoint due
    std::string fault;
};
} // namespace orvik

#endif

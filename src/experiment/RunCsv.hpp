#ifndef ORVIK_RUN_CSV_HPP
#define ORVIK_RUN_CSV_HPP

#include "experiment/SeedSummary.hpp"
#include "report/SpreadPlot.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace orvik
{
// One run's CSV read back, as merge's chart and a resumed experiment take
// it: the summary row its rows give, and its checkpoints for a chart. The
// callers then hold that row against the one their summary records.
class RunCsv
{
public:
    // Reads `path`, a run of `ticks` ticks every `every`: `figures` gets the
    // row its rows give as seed `seed` (with `hill` when known) and `run`
    // its checkpoints. Empty, or what is wrong, to follow the file's name.
    static std::string read(const std::string& path, std::uint32_t seed, std::uint32_t ticks, std::uint32_t every,
                            std::optional<std::pair<std::uint32_t, std::uint32_t>> hill, SeedSummary& figures,
                            SpreadPlot::Run& run);
};
} // namespace orvik

#endif

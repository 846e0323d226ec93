#ifndef ORVIK_MERGED_CHART_HPP
#define ORVIK_MERGED_CHART_HPP

#include "experiment/Design.hpp"
#include "experiment/SeedList.hpp"
#include "experiment/SummaryTable.hpp"
#include "report/ChartDescription.hpp"

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace orvik
{
// The chart of an experiment run in slices, drawn at the merge exactly as
// one process would have drawn it. A summary holds no rows over time, so
// each `ok` run's rows are read back from the CSV its --csv-dir wrote; runs
// that are not `ok` are counted as not drawn, as one process counts them.
//
// A summary with more than one cell is a sweep, its CSVs in cell-C folders.
// One cell with parameter columns is either an experiment with --set (CSVs
// in the folder itself) or a sweep of a single value (in cell-0). Without a
// cell-0 it is the former; with one, the layout whose CSVs are the runs'
// own: cell-0 may be another sweep's, written to the same folder.
//
// Each CSV must be its run's: complete, and giving the start counts and
// outcomes its summary row records, so that another seed's or cell's CSV
// copied in its place is refused.
class MergedChart
{
public:
    // Reads the runs' CSVs under `csvDir` for the rows of `merged` (a
    // summary merge made of `seeds`) and then writes the chart to `out` and
    // the chart of the cells' differences from the baseline (DiffPlot) to
    // `diffOut`, each when given; a summary of one cell has no difference
    // chart, said as its refusal. Returns an empty string, or
    // one line naming the run whose CSV is missing or not its complete run,
    // or saying that both layouts of a single cell hold every run, or saying that the sweep has too many cells for a chart (read before
    // any CSV), having written nothing. A sweep's panels are set against
    // `baseline`, a cell of `merged`, or when none is given the one
    // CellComparison::defaultBaseline picks. A design's study is given the
    // design its slices ran (`design`), which the charts name as one
    // process's do.
    static std::string write(const SummaryTable& merged, const SeedList& seeds, const std::string& csvDir,
                             std::ostream* out, std::ostream* diffOut,
                             std::optional<std::uint64_t> baseline = std::nullopt, const Design* design = nullptr);
    // What one process's charts record of the runs of `merged`, a summary
    // merge made of `seeds`: the whole list, the ticks, every and the
    // parameters; no baseline and no design.
    static ChartDescription describe(const SummaryTable& merged, const SeedList& seeds);
};
} // namespace orvik

#endif

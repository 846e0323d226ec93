#ifndef ORVIK_DIFF_PLOT_HPP
#define ORVIK_DIFF_PLOT_HPP

#include "report/ChartDescription.hpp"
#include "report/PanelLayout.hpp"
#include "report/SpreadPlot.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace orvik
{
// An SVG chart of a sweep's cells set against its baseline, as small
// multiples like SweepPlot's and in its places: a panel per cell, each but
// the baseline's (which says so) with
// the mean over the seeds of the cell's live ants minus the baseline's of
// the same seed at each checkpoint, in its 95 % interval (Student's t over
// those paired differences, n - 1 degrees of freedom), and a line at zero.
// A seed counts where both its runs are complete; a checkpoint of one pair
// has a mean and no interval. Each panel is titled by the parameters' full
// names and values, as --set takes them.
//
// It keeps one 32-bit count per run and checkpoint, as SweepPlot does.
class DiffPlot
{
public:
    // The panels' limit and size are the sweep chart's.
    static constexpr std::size_t mostCells = PanelLayout::mostCells;
    static constexpr double panelWidth = PanelLayout::panelWidth, panelHeight = PanelLayout::panelHeight;

    // As SweepPlot's: std::invalid_argument beyond mostCells cells, for a
    // baseline that is no cell, and for fewer than two cells (nothing to set
    // against the baseline), each saying why.
    DiffPlot(const std::vector<std::string>& columns, const std::vector<std::vector<std::string>>& cellValues,
             std::uint64_t baseline);

    // A finished run of `cell` on `seed`; every run must have the same
    // checkpoint ticks (std::invalid_argument otherwise, or for a cell out of
    // range or a seed twice in a cell).
    void add(std::uint64_t cell, std::uint32_t seed, const SpreadPlot::Run& run);
    // A run with no complete run: counted in the title, not drawn.
    void leaveOut(std::uint64_t cell);
    // What the chart's metadata says it was drawn from.
    void describe(ChartDescription text) { description = std::move(text); }
    void write(std::ostream& out) const;

    // Why a sweep of `cells` cells gets no difference chart, in one line.
    static std::string refusal(std::uint64_t cells);

    // At one checkpoint: the mean difference and its interval (none of a single pair).
    struct Point
    {
        double mean = 0;
        std::optional<double> low, high;
    };
    // Each checkpoint's of the pairs' differences, `differences[checkpoint][pair]`.
    static std::vector<Point> pointsOf(const std::vector<std::vector<double>>& differences);

private:
    struct Cell
    {
        std::string label;
        std::map<std::uint32_t, std::vector<std::uint32_t>> live; // by seed
        std::uint64_t leftOut = 0;
    };

    std::string title(std::uint64_t pairs) const;

    std::vector<Cell> cells;
    std::size_t baseline;
    std::vector<std::uint32_t> ticks; // of the first run drawn
    bool anyDrawn = false;
    std::optional<ChartDescription> description;
};
} // namespace orvik

#endif

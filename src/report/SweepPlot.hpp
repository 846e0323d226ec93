#ifndef ORVIK_SWEEP_PLOT_HPP
#define ORVIK_SWEEP_PLOT_HPP

#include "report/ChartDescription.hpp"
#include "report/PanelLayout.hpp"
#include "report/SpreadPlot.hpp"

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace orvik
{
// An SVG chart of a parameter sweep as small multiples: a panel per cell,
// every panel on the same axes, with the cell's median of live ants over its
// seeds at each checkpoint as a line in the band from the 10th to the 90th
// percentile (SpreadPlot's percentiles), and the baseline cell's median in
// grey behind it, so that each panel reads as "this cell against the
// baseline". Lines of many cells in one plot blend into one another; panels
// do not, up to `mostCells`. Each panel is titled by the parameters' full
// names and values, as --set takes them.
//
// It keeps one 32-bit count per run and checkpoint: a cell's seeds are
// stored like SpreadPlot's, live ants alone.
class SweepPlot
{
public:
    // Panels beyond this many would be too small to read; the comparison
    // reads any number of cells.
    static constexpr std::size_t mostCells = PanelLayout::mostCells;
    // A panel's plot, before a title too wide for it widens it.
    static constexpr double panelWidth = PanelLayout::panelWidth, panelHeight = PanelLayout::panelHeight;

    // `columns` are the parameters a summary records, `cellValues` each
    // cell's values of them as the summary writes them (one entry per cell);
    // `baseline` is the cell every panel is set against.
    // std::invalid_argument, saying refusal(), beyond mostCells cells, or
    // for a baseline that is no cell.
    SweepPlot(const std::vector<std::string>& columns, const std::vector<std::vector<std::string>>& cellValues,
              std::uint64_t baseline = 0);

    // A finished run of `cell`; every run must have the same checkpoint
    // ticks (std::invalid_argument otherwise, or for a cell out of range).
    void add(std::uint64_t cell, const SpreadPlot::Run& run);
    // A run of `cell` with no complete run: counted in the title, not drawn.
    void leaveOut(std::uint64_t cell);
    // What the chart's metadata says it was drawn from.
    void describe(ChartDescription text) { description = std::move(text); }
    void write(std::ostream& out) const;

    // Why a sweep of `cells` cells gets no chart, in one line.
    static std::string refusal(std::uint64_t cells);

    // Each cell's name, "NAME=VALUE, NAME=VALUE": the parameters whose
    // values differ between cells (all of them when none does), by their
    // full names.
    static std::vector<std::string> labels(const std::vector<std::string>& columns,
                                           const std::vector<std::vector<std::string>>& cellValues);

private:
    struct Cell
    {
        std::string label;
        // [checkpoint][seed]
        std::vector<std::vector<std::uint32_t>> live;
        std::uint64_t drawn = 0;
        std::uint64_t leftOut = 0;
    };

    std::string title() const;

    std::vector<Cell> cells;
    std::size_t baseline;
    std::vector<std::uint32_t> ticks; // of the first run drawn
    bool anyDrawn = false;
    std::optional<ChartDescription> description;
};
} // namespace orvik

#endif

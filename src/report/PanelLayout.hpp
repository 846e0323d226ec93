#ifndef ORVIK_PANEL_LAYOUT_HPP
#define ORVIK_PANEL_LAYOUT_HPP

#include "report/ChartDescription.hpp"

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace orvik
{
// How the charts of small multiples (SweepPlot, DiffPlot) lay out their
// panels and fit their titles, and the heading and legend above them, so
// that a sweep's two charts read alike.
class PanelLayout
{
public:
    // What a character of a title takes at the panels' font size (12): a
    // little more than sans-serif's average, so no title runs out of its panel.
    static constexpr double characterWidth = 0.58 * 12;
    static constexpr const char* baselineMark = "(baseline)";
    // Panels beyond this many would be too small to read; the comparison
    // reads any number of cells.
    static constexpr std::size_t mostCells = 24;
    // A panel's plot, before a title too wide for it widens it.
    static constexpr double panelWidth = 250, panelHeight = 150;
    // Every panel draws its cell alike: the panels' titles tell the cells apart.
    static constexpr const char* cellColour = "#1f77b4";
    static constexpr const char* bandOpacity = "0.25";
    static constexpr const char* textColour = "#333333";
    // The panels' top, under the chart's heading and legend; the gap between
    // columns of panels; the height of a line of a panel's title.
    static constexpr double panelsTop = 96, columnGap = 40, titlePitch = 15;

    // Columns of panels for `cells` cells: rows no longer than needed, the
    // whole picture wider than tall.
    static std::size_t columnsFor(std::size_t cells);
    // The width `text` takes at the panels' font size.
    static double textWidth(const std::string& text);
    // A panel's title: broken between its NAME=VALUE items, never inside
    // one, so that each line fits `width`; the baseline's ends in its mark.
    static std::vector<std::string> titleLines(const std::string& label, bool isBaseline, double width);

    // A panel per label, `marginLeft` left of them for the y axis's labels
    // and title: the panels all as wide as the widest NAME=VALUE needs, and
    // as many title lines above each as the most any needs.
    PanelLayout(const std::vector<std::string>& labels, std::size_t baseline, double marginLeft);

    double width() const { return panelsOwnWidth; }
    std::size_t columns() const { return columnCount; }
    std::size_t rows() const { return rowCount; }
    // A row's title lines, over its plots.
    double titleBlock() const { return titleHeight; }
    double rowHeight() const { return rowPitch; }
    double panelsWidth() const { return allPanelsWidth; }
    // Panel `panel`'s title lines, bottom line just above its plot, in the
    // panel's own coordinates.
    void writeTitle(std::ostream& out, std::size_t panel) const;

    // The SVG's opening with `description`, its ground, `heading` and the
    // two-row legend: a band and line in the cell's colour for `legend[0]`,
    // a line of `lineColour` and `lineWidth` for `legend[1]`. The picture is
    // as wide as the panels, the legend and the heading need.
    void writeTop(std::ostream& out, const std::optional<ChartDescription>& description, const std::string& heading,
                  const std::string (&legend)[2], const char* lineColour, const char* lineWidth) const;

private:
    double marginLeft;
    double panelsOwnWidth = panelWidth;
    std::vector<std::vector<std::string>> titles;
    std::size_t columnCount, rowCount;
    double titleHeight, rowPitch, allPanelsWidth;
};
} // namespace orvik

#endif

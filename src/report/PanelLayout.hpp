#ifndef ORVIK_PANEL_LAYOUT_HPP
#define ORVIK_PANEL_LAYOUT_HPP

#include <cstddef>
#include <string>
#include <vector>

namespace orvik
{
// How the charts of small multiples (SweepPlot, DiffPlot) lay out their
// panels and fit their titles, so that a sweep's two charts read alike.
class PanelLayout
{
public:
    // What a character of a title takes at the panels' font size (12): a
    // little more than sans-serif's average, so no title runs out of its panel.
    static constexpr double characterWidth = 0.58 * 12;
    static constexpr const char* baselineMark = "(baseline)";

    // Columns of panels for `cells` cells: rows no longer than needed, the
    // whole picture wider than tall.
    static std::size_t columnsFor(std::size_t cells);
    // The width `text` takes at the panels' font size.
    static double textWidth(const std::string& text);
    // A panel's title: broken between its NAME=VALUE items, never inside
    // one, so that each line fits `width`; the baseline's ends in its mark.
    static std::vector<std::string> titleLines(const std::string& label, bool isBaseline, double width);
};
} // namespace orvik

#endif

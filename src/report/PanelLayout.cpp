/*
 * Measures a grid of chart panels and writes what stands above it. The constructor does all the
 * measuring: it widens the panels to the longest title item, breaks each title to that width, then
 * derives row height and total width. The writing methods only read these results, and a caller
 * places its plots by the same figures through the accessors. writeTop opens the svg element and
 * leaves it for the caller to close.
 */
#include "report/PanelLayout.hpp"

#include "report/ChartFrame.hpp"

#include <algorithm>
#include <cmath>

namespace orvik
{
namespace
{
constexpr double marginRight = 24;
// Under a row of panels, room for the x axis's labels.
constexpr double rowFoot = 34;
constexpr double legendFirstRow = 54, legendPitch = 18, swatchWidth = 28, legendTextOffset = 36;
} // namespace

// Zero cells still give one column, because the constructor divides by the result. Five cells take
// 3 columns and so 2 rows; 24 take 6 and so 4.
std::size_t PanelLayout::columnsFor(std::size_t cells)
{
    if (cells <= 3)
        return std::max<std::size_t>(cells, 1);
    if (cells == 4)
        return 2;
    if (cells <= 9)
        return 3;
    if (cells <= 16)
        return 4;
    if (cells <= 20)
        return 5;
    return 6;
}

// Counts bytes, so a character of several UTF-8 bytes is measured more than once. Ten bytes take
// 69.6.
double PanelLayout::textWidth(const std::string& text)
{
    return characterWidth * static_cast<double>(text.size());
}

std::vector<std::string> PanelLayout::titleLines(const std::string& label, bool isBaseline, double width)
{
    std::vector<std::string> words;
    std::size_t begin = 0;
    while (true)
    {
        const std::size_t comma = label.find(", ", begin);
        if (comma == std::string::npos)
        {
            words.push_back(label.substr(begin));
            break;
        }
        // The comma stays with the item before it and the space is dropped: "a=1, b=2" gives
        // "a=1," and "b=2".
        words.push_back(label.substr(begin, comma + 1 - begin));
        begin = comma + 2;
    }
    if (isBaseline)
        words.push_back(baselineMark);
    std::vector<std::string> lines;
    // Fills the lines greedily. An item wider than the width still gets a line to itself, so a
    // width of 0 puts each item on its own line, which is how the constructor measures them.
    for (const std::string& word : words)
        if (!lines.empty() && textWidth(lines.back() + ' ' + word) <= width)
            lines.back() += ' ' + word;
        else
            lines.push_back(word);
    return lines;
}

PanelLayout::PanelLayout(const std::vector<std::string>& labels, std::size_t baseline, double left)
    : marginLeft(left)
{
    // The width must be final before the titles are broken to it below. It only grows from the
    // default 250: an item of 40 characters takes 278.4, rounded up to 279.
    for (std::size_t c = 0; c < labels.size(); ++c)
        for (const std::string& line : titleLines(labels[c], c == baseline, 0))
            panelsOwnWidth = std::max(panelsOwnWidth, std::ceil(textWidth(line)));
    std::size_t mostLines = 1;
    for (std::size_t c = 0; c < labels.size(); ++c)
    {
        titles.push_back(titleLines(labels[c], c == baseline, panelsOwnWidth));
        mostLines = std::max(mostLines, titles.back().size());
    }
    columnCount = columnsFor(labels.size());
    // Rounds up: 5 cells in 3 columns give (5 + 2) / 3 = 2 rows. Without cells it is still one
    // row.
    rowCount = std::max<std::size_t>((labels.size() + columnCount - 1) / columnCount, 1);
    // Two title lines give 2 * 15 + 6 = 36, and a row pitch of 36 + 150 + 34 = 220.
    titleHeight = titlePitch * static_cast<double>(mostLines) + 6;
    rowPitch = titleHeight + panelHeight + rowFoot;
    allPanelsWidth =
        static_cast<double>(columnCount) * panelsOwnWidth + static_cast<double>(columnCount - 1) * columnGap;
}

void PanelLayout::writeTitle(std::ostream& out, std::size_t panel) const
{
    const std::vector<std::string>& lines = titles[panel];
    // The last line's baseline stays at -6 and earlier ones stack upwards, so of two lines the
    // first is at -21.
    for (std::size_t i = 0; i < lines.size(); ++i)
        out << "<text x=\"0\" y=\""
            << ChartFrame::coordinate(-6 - titlePitch * static_cast<double>(lines.size() - 1 - i)) << "\">"
            << lines[i] << "</text>\n";
}

void PanelLayout::writeTop(std::ostream& out, const std::optional<ChartDescription>& description,
                           const std::string& heading, const std::string (&legend)[2], const char* lineColour,
                           const char* lineWidth) const
{
    double textEnd = marginLeft + allPanelsWidth + marginRight;
    for (const std::string& line : legend)
        textEnd = std::max(textEnd, marginLeft + legendTextOffset + textWidth(line) + marginRight);
    // The title's font is 18, half as large again as the panels'.
    textEnd = std::max(textEnd, 1.5 * textWidth(heading) + 2 * marginRight);
    const int pictureWidth = static_cast<int>(std::ceil(textEnd));
    const int pictureHeight = static_cast<int>(std::ceil(panelsTop + static_cast<double>(rowCount) * rowPitch + 24));

    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << pictureWidth << "\" height=\"" << pictureHeight
        << "\" viewBox=\"0 0 " << pictureWidth << ' ' << pictureHeight
        << "\" font-family=\"sans-serif\" font-size=\"12\">\n";
    if (description)
        description->write(out);
    out << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n"
        << "<text x=\"" << pictureWidth / 2 << "\" y=\"30\" text-anchor=\"middle\" font-size=\"18\">" << heading
        << "</text>\n";

    // The legend: what a panel's colour and its other line are.
    out << "<g fill=\"" << textColour << "\">\n";
    for (std::size_t row = 0; row < 2; ++row)
    {
        const double y = legendFirstRow + legendPitch * static_cast<double>(row);
        if (row == 0)
            out << "<rect x=\"" << marginLeft << "\" y=\"" << ChartFrame::coordinate(y - 6) << "\" width=\""
                << swatchWidth << "\" height=\"12\" fill=\"" << cellColour << "\" fill-opacity=\"" << bandOpacity
                << "\"/>\n";
        out << "<line x1=\"" << marginLeft << "\" y1=\"" << ChartFrame::coordinate(y) << "\" x2=\""
            << marginLeft + swatchWidth << "\" y2=\"" << ChartFrame::coordinate(y) << "\" stroke=\""
            << (row == 0 ? cellColour : lineColour) << "\" stroke-width=\"" << (row == 0 ? "2" : lineWidth)
            << "\"/>\n"
            << "<text x=\"" << marginLeft + legendTextOffset << "\" y=\"" << ChartFrame::coordinate(y + 4) << "\">"
            << legend[row] << "</text>\n";
    }
    out << "</g>\n";
}
} // namespace orvik

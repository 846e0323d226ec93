#include "report/PanelLayout.hpp"

#include <algorithm>

namespace orvik
{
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
        words.push_back(label.substr(begin, comma + 1 - begin));
        begin = comma + 2;
    }
    if (isBaseline)
        words.push_back(baselineMark);
    std::vector<std::string> lines;
    for (const std::string& word : words)
        if (!lines.empty() && textWidth(lines.back() + ' ' + word) <= width)
            lines.back() += ' ' + word;
        else
            lines.push_back(word);
    return lines;
}
} // namespace orvik

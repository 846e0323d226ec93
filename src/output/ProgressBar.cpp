#include "output/ProgressBar.hpp"

#include <iomanip>
#include <sstream>
#include <string>

namespace orvik
{
ProgressBar::ProgressBar(std::ostream& output, bool isEnabled, std::uint64_t totalWork)
    : line(output, isEnabled && totalWork > 0), total(totalWork)
{
}

void ProgressBar::update(std::uint64_t done)
{
    if (!line.due())
        return;
    const double fraction = static_cast<double>(done) / static_cast<double>(total);
    const int filled = static_cast<int>(fraction * barWidth);
    const double elapsed = std::chrono::duration<double>(line.elapsed()).count();
    std::ostringstream text;
    text << '[' << std::string(static_cast<std::size_t>(filled), '#')
         << std::string(static_cast<std::size_t>(barWidth - filled), '.') << "] " << std::setw(3)
         << static_cast<int>(fraction * 100) << "%  " << done << '/' << total << " ticks  " << std::fixed
         << std::setprecision(1) << elapsed << " s ";
    line.draw(text.str());
}

void ProgressBar::clear()
{
    line.clear();
}
} // namespace orvik

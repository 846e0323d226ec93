#ifndef ORVIK_STATUS_PANEL_HPP
#define ORVIK_STATUS_PANEL_HPP

#include "sim/ColonyStatus.hpp"

#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <SFML/System/Time.hpp>

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace orvik
{
class ColonyHistory;

// The colony's numbers and a small chart of their course, in a corner of the
// window. Drawn in the target's default view, so it neither zooms nor pans
// with the world and stretches with it when the window is resized.
class StatusPanel : public sf::Drawable
{
public:
    static constexpr const char* defaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // While only the counts change, the text is set again at most this often:
    // laying out glyphs every frame would cost frame time at high speed.
    static constexpr std::int64_t textRefreshMicroseconds = 200000;

    // Without a font the panel draws its chart alone and says so once on
    // `console`.
    explicit StatusPanel(std::ostream& console, const std::string& fontPath = defaultFontPath);

    // Takes the numbers to show. Pause, speed and selection show at once;
    // other changes wait for the next text refresh. The chart is rebuilt
    // only when the history has changed.
    void update(const ColonyStatus& status, const ColonyHistory& history, sf::Time now);
    // Whether a change in the counts alone would show at `now`. Reading the
    // status walks every ant, so a caller reads it only then, or after a
    // command or a click.
    bool refreshDue(sf::Time now) const;
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

    bool hasFont() const { return fontLoaded; }
    // The panel's rectangle in default-view coordinates (window pixels of an
    // 800 x 800 window).
    static sf::FloatRect area();
    // The text as last set, line by line; empty without a font.
    const std::string& text() const { return textBuffer; }

private:
    enum Series
    {
        liveSeries,
        storeSeries,
        pileSeries,
        seriesCount
    };

    void setText(const ColonyStatus& status);
    void buildChart(const ColonyHistory& history);

    sf::Font font;
    bool fontLoaded = false;
    // Few draw calls: the two backgrounds in one, the three lines in one.
    std::array<sf::Vertex, 12> backgrounds;
    std::vector<sf::Vertex> chartLines;
    sf::Text lines;
    std::array<sf::Text, seriesCount> legend;
    ColonyStatus shown;
    bool anyShown = false;
    std::int64_t lastTextMicroseconds = 0;
    std::uint64_t chartVersion = 0;
    bool chartBuilt = false;
    std::string textBuffer;
};
} // namespace orvik

#endif

#include "output/TerminalText.hpp"

#include <array>
#include <cstdio>

namespace orvik
{
std::string TerminalText::printable(std::string_view text)
{
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f)
        {
            std::array<char, 5> escaped{};
            std::snprintf(escaped.data(), escaped.size(), "\\x%02x", byte);
            shown += escaped.data();
        }
        else
            shown += c;
    }
    return shown;
}

std::string TerminalText::field(std::string_view text)
{
    constexpr std::size_t longest = 32;
    std::string result = "`";
    for (char c : text.substr(0, longest))
        result += c >= ' ' && c <= '~' ? c : '?';
    return result + (text.size() > longest ? "...`" : "`");
}
} // namespace orvik

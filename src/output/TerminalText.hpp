#ifndef ORVIK_TERMINAL_TEXT_HPP
#define ORVIK_TERMINAL_TEXT_HPP

#include <string>
#include <string_view>

namespace orvik
{
// A message as it may reach a terminal: a file name, key or value in it may
// hold any byte, and a control character (an escape sequence, a carriage
// return, a line break) would be obeyed by the terminal rather than shown.
// Each is written as \xHH instead; every other byte is kept, so names in
// UTF-8 read as they are.
class TerminalText
{
public:
    static std::string printable(std::string_view text);
    // A field of a file in a message: its first 32 bytes in backquotes
    // (`...` after them when it is longer), any byte outside printable
    // ASCII as '?', so that a field of any length or content stays one
    // short line.
    static std::string field(std::string_view text);
};
} // namespace orvik

#endif

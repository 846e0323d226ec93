#ifndef ORVIK_DISPLAY_CHECK_HPP
#define ORVIK_DISPLAY_CHECK_HPP

#include <string>

namespace orvik
{
// The window program needs an X display, and the graphics library aborts
// without a word when there is none (over SSH, in a container). This check
// comes first and says what to do instead.
class DisplayCheck
{
public:
    // Empty when the display can be opened, else the one line to print.
    static std::string problem();
};
} // namespace orvik

#endif

/*
 * Tests for a usable X server by reading DISPLAY and then making a trial connection; either
 * failure becomes one line ending in the shared advice.
 */
#include "app/DisplayCheck.hpp"

#include <X11/Xlib.h>

#include <cstdlib>

namespace orvik
{
namespace
{
constexpr const char* advice =
    "; the window needs one. tessary-headless runs without a display, or start this program as: xvfb-run -a tessary";
}

std::string DisplayCheck::problem()
{
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0')
        return std::string("tessary: no X display (DISPLAY is not set)") + advice;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return std::string("tessary: cannot open the X display '") + name + "'" + advice;
    // The connection served only as a trial.
    XCloseDisplay(display);
    return {};
}
} // namespace orvik

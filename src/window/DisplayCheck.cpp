#include "window/DisplayCheck.hpp"

#include <X11/Xlib.h>

#include <cstdlib>

namespace orvik
{
namespace
{
constexpr const char* advice =
    "; the window needs one. tessary-headless runs without a display, or start this program as: xvfb-run -a tessary";
}

DisplayCheck::DisplayCheck()
{
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0')
    {
        reason = std::string("tessary: no X display (DISPLAY is not set)") + advice;
        return;
    }
    display = XOpenDisplay(nullptr);
    if (display == nullptr)
        reason = std::string("tessary: cannot open the X display '") + name + "'" + advice;
}

DisplayCheck::~DisplayCheck()
{
    if (display != nullptr)
        XCloseDisplay(display);
}
} // namespace orvik

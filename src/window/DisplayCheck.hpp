#ifndef ORVIK_DISPLAY_CHECK_HPP
#define ORVIK_DISPLAY_CHECK_HPP

#include <string>

struct _XDisplay;

namespace orvik
{
// The window program needs an X display, and the graphics library aborts
// without a word when there is none (over SSH, in a container). This check
// comes first and says what to do instead.
//
// The connection it opens stays open as long as the check lives: an X server
// with no other client (Xvfb under xvfb-run) resets when its last client
// leaves, and would refuse the graphics library's own connection meanwhile.
class DisplayCheck
{
public:
    // `program` is the program as the user started it (argv[0]): the advice
    // names it so, since `tessary` alone is not found from a build folder.
    explicit DisplayCheck(const std::string& program);
    ~DisplayCheck();
    DisplayCheck(const DisplayCheck&) = delete;
    DisplayCheck& operator=(const DisplayCheck&) = delete;

    // Empty when the display could be opened, else the one line to print.
    const std::string& problem() const { return reason; }

private:
    _XDisplay* display = nullptr;
    std::string reason;
};
} // namespace orvik

#endif

#ifndef ORVIK_STOP_SIGNALS_HPP
#define ORVIK_STOP_SIGNALS_HPP

#include <signal.h>

namespace orvik
{
// While one exists, Ctrl-C, SIGTERM and SIGHUP (the terminal has gone) only
// note the signal, which the run reads between ticks (or between seeds) to
// keep what has been computed; the previous handlers come back when it is
// destroyed.
class StopSignals
{
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The signal that asked to stop, or 0.
    static int received();
    // "SIGINT", "SIGTERM" or "SIGHUP".
    static const char* name(int signal);

private:
    struct sigaction previousInterrupt = {};
    struct sigaction previousTerminate = {};
    struct sigaction previousHangUp = {};
};
} // namespace orvik

#endif

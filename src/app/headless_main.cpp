#include "app/HeadlessRunner.hpp"
#include "app/HeapPolicy.hpp"

#include <signal.h>
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    orvik::HeapPolicy::useLargePages();
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Plain C++ streams are enough here; no need to keep them in step with stdio.
    std::ios::sync_with_stdio(false);
    // A closed pipe must show as a failed write that the runner reports, not
    // as a silent end by SIGPIPE.
    signal(SIGPIPE, SIG_IGN);
    return orvik::runHeadless(args, std::cout, std::cerr, isatty(STDERR_FILENO) == 1, STDOUT_FILENO);
}

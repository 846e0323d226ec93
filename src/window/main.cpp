#include "common/ImageFolder.hpp"
#include "output/HeapPolicy.hpp"
#include "output/TerminalText.hpp"
#include "window/AiSimApp.hpp"
#include "window/DisplayCheck.hpp"
#include "window/TimeLapse.hpp"
#include "window/WindowOptions.hpp"

#include <unistd.h>

#include <iostream>

int main(int argc, char* argv[])
{
    // Help, version and a bad command line need no display.
    const orvik::WindowOptions options = orvik::WindowOptions::parse(argc, argv, std::cout, std::cerr);
    if (options.exitStatus)
        return *options.exitStatus;
    orvik::HeapPolicy::useLargePages();
    if (options.recording())
    {
        const bool imagesFound = orvik::ImageFolder::chooseStandard();
        orvik::TimeLapse timeLapse(options, std::cout, std::cerr, isatty(STDERR_FILENO) == 1);
        // The file is checked, and the encoder started, before the display.
        if (const int status = timeLapse.open(); status != 0)
            return status;
        const orvik::DisplayCheck display(argc > 0 ? argv[0] : "");
        if (!display.problem().empty())
        {
            std::cerr << orvik::TerminalText::printable(display.problem()) << std::endl;
            return 1;
        }
        if (!imagesFound)
            std::cout << orvik::TerminalText::printable(orvik::ImageFolder::notFoundLine()) << std::endl;
        return timeLapse.run();
    }
    // Before anything touches the graphics library, which needs the display.
    const orvik::DisplayCheck display(argc > 0 ? argv[0] : "");
    if (!display.problem().empty())
    {
        std::cerr << orvik::TerminalText::printable(display.problem()) << std::endl;
        return 1;
    }
    if (!orvik::ImageFolder::chooseStandard())
        std::cout << orvik::TerminalText::printable(orvik::ImageFolder::notFoundLine()) << std::endl;
    bool succeeded = false;
    {
        orvik::AiSimApp app(std::cin, std::cout, orvik::Clock::real());
        app.options = options;
        if (isatty(STDERR_FILENO) == 1)
            app.progress = &std::cerr;
        succeeded = orvik::run(app);
    }
    // A reported exception is a failure, not a success.
    return succeeded ? 0 : 1;
}

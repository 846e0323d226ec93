#include "app/AiSimApp.hpp"
#include "app/DisplayCheck.hpp"
#include "app/HeapPolicy.hpp"
#include "world/ImageFolder.hpp"

#include <iostream>

int main()
{
    orvik::HeapPolicy::useLargePages();
    // Before anything touches the graphics library, which needs the display.
    const orvik::DisplayCheck display;
    if (!display.problem().empty())
    {
        std::cerr << display.problem() << std::endl;
        return 1;
    }
    if (!orvik::ImageFolder::chooseStandard())
        std::cout << orvik::ImageFolder::notFoundLine() << std::endl;
    bool succeeded = false;
    {
        orvik::AiSimApp app(std::cin);
        succeeded = orvik::run(app);
    }
    // A reported exception is a failure, not a success.
    return succeeded ? 0 : 1;
}

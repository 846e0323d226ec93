#include "app/AiSimApp.hpp"
#include "app/DisplayCheck.hpp"
#include "app/HeapPolicy.hpp"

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
    bool succeeded = false;
    {
        orvik::AiSimApp app(std::cin);
        succeeded = orvik::run(app);
    }
    // A reported exception is a failure, not a success.
    return succeeded ? 0 : 1;
}

#include "app/AiSimApp.hpp"
#include "app/DisplayCheck.hpp"
#include "app/HeapPolicy.hpp"

#include <iostream>
#include <string>

int main()
{
    orvik::HeapPolicy::useLargePages();
    // Before anything touches the graphics library, which needs the display.
    const std::string noDisplay = orvik::DisplayCheck::problem();
    if (!noDisplay.empty())
    {
        std::cerr << noDisplay << std::endl;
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

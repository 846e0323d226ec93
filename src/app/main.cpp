#include "app/AiSimApp.hpp"
#include "app/HeapPolicy.hpp"
#include "world/ImageFolder.hpp"

#include <iostream>

int main()
{
    orvik::HeapPolicy::useLargePages();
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

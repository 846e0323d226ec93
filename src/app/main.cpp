#include "app/AiSimApp.hpp"
#include "app/HeapPolicy.hpp"

#include <iostream>

int main()
{
    orvik::HeapPolicy::useLargePages();
    bool succeeded = false;
    {
        orvik::AiSimApp app(std::cin);
        succeeded = orvik::run(app);
    }
    // A reported exception is a failure, not a success.
    return succeeded ? 0 : 1;
}

/*
 * Drives an application through its life; an exception from setup or update skips shutdown, and
 * one not derived from std::exception reaches the caller.
 */
#include "window/App.hpp"

#include <exception>
#include <iostream>

namespace orvik
{
bool run(App& app)
{
    try
    {
        app.setup();
        while (app.update())
        {
        }
        app.shutdown();
    }
    catch (const std::exception& error)
    {
        std::cout << "An exception has occurred:\n" << error.what() << std::endl;
        return false;
    }
    return true;
}
} // namespace orvik

#ifndef ORVIK_APP_HPP
#define ORVIK_APP_HPP

namespace orvik
{
// An application driven by the run procedure: set-up once, update passes
// until one returns false, then shut-down.
class App
{
public:
    virtual ~App() = default;
    virtual void setup() = 0;
    virtual bool update() = 0;
    virtual void shutdown() = 0;
};

// Runs `app` to its end. A standard exception is reported on the console and
// makes the result false, so the process can exit with a failure status.
bool run(App& app);
} // namespace orvik

#endif

#include "window/TimeLapse.hpp"

#include "common/Clock.hpp"
#include "common/ImageFolder.hpp"
#include "output/FileIdentity.hpp"
#include "output/ProgramNames.hpp"
#include "output/ProgressBar.hpp"
#include "output/StopSignals.hpp"
#include "output/TerminalText.hpp"
#include "render/StatusPanel.hpp"
#include "window/AiSimApp.hpp"
#include "world/ModelImages.hpp"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/OpenGL.hpp>

#include <filesystem>
#include <iomanip>
#include <sstream>

namespace orvik
{
TimeLapse::TimeLapse(const WindowOptions& runOptions, std::ostream& output, std::ostream& errors, bool terminal)
    : options(runOptions), out(output), err(errors), errIsTerminal(terminal)
{
}

int TimeLapse::failed(const std::string& reason, int status)
{
    err << programs::window << ": " << TerminalText::printable(reason) << std::endl;
    return status;
}

int TimeLapse::open()
{
    // A video written over an image of the world would spoil every later run.
    for (const char* file : ModelImages::allFiles)
    {
        const std::string image = ImageFolder::pathOf(file);
        for (const std::string& name : {options.recordPath, options.recordPath + ".partial"})
            if (FileIdentity::same(name, image))
                return failed("--record: '" + name + "' is the image '" + image + "' the world is drawn from", 2);
    }

    const Problem problem = encoder.open(options.recordPath, sf::Vector2u(frameSide, frameSide), options.fps);
    if (!problem)
        return 0;
    const bool name = encoder.failure() == VideoEncoder::Failure::name;
    return failed((name ? "--record: " : "") + problem.reason(), name ? 2 : 1);
}

int TimeLapse::run()
{
    const StopSignals signals;
    try
    {
        // The window's messages are no part of a recording's output.
        std::ostream quiet(nullptr);
        std::istringstream noInput;
        AiSimApp app(noInput, quiet, Clock::real());
        app.options = options;
        app.showReachedRate = false;
        std::unique_ptr<World> world = app.makeWorld();
        if (options.randomSeed)
            out << "Seed: " << app.seed << " (random; --seed " << app.seed << " gives this world again)" << std::endl;
        Simulator& simulator = app.simulator;
        simulator.setWorld(std::move(world));
        simulator.printStatistics = false;
        simulator.showNavGraph = options.recordOverlays[0];
        simulator.showPheromones = options.recordOverlays[1];
        simulator.showAntPaths = options.recordOverlays[2];
        simulator.showDeadAnts = options.recordOverlays[3];
        simulator.showStatus = options.recordStatus;

        sf::RenderTexture texture;
        if (!texture.create(frameSide, frameSide))
            return failed("cannot draw off screen: no " + std::to_string(frameSide) + " x " +
                              std::to_string(frameSide) + " render texture",
                          1);
        // The whole field, as the window opens on it.
        app.viewManager.attach(texture);

        const std::uint64_t frames = options.recordFrames();
        const std::uint64_t lastTick = options.startTick + (frames - 1) * options.recordEvery;
        ProgressBar bar(err, errIsTerminal, lastTick);
        std::uint64_t done = 0;
        // False when a stop signal came first.
        const auto advance = [&](std::uint64_t ticks) {
            for (std::uint64_t i = 0; i < ticks; ++i)
            {
                if (StopSignals::received() != 0)
                    return false;
                simulator.tick();
                app.history.record(simulator);
                bar.update(++done);
            }
            return true;
        };

        app.history.record(simulator);
        bool stopped = !advance(options.startTick);
        for (std::uint64_t frame = 0; frame < frames && !stopped; ++frame)
        {
            if (frame > 0 && !advance(options.recordEvery))
            {
                stopped = true;
                break;
            }
            // The panel's clock moves a whole text refresh a frame, so every
            // frame shows its own tick's numbers, however fast it was made.
            app.compose(texture, sf::microseconds(static_cast<std::int64_t>(frame) *
                                                  StatusPanel::textRefreshMicroseconds));
            texture.display();
            // Straight from the texture's framebuffer into the encoder's
            // buffer, bottom row first: no image is made and flipped.
            if (!texture.setActive(true))
            {
                bar.clear();
                return failed("cannot read the frames drawn off screen", 1);
            }
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(0, 0, frameSide, frameSide, GL_RGBA, GL_UNSIGNED_BYTE, encoder.nextFrame());
            if (const Problem problem = encoder.queueFrame(true))
            {
                bar.clear();
                return failed(problem.reason(), 1);
            }
        }
        bar.clear();

        const int signal = StopSignals::received();
        const std::uint64_t tick = simulator.tickCount;
        if (stopped && encoder.frames() == 0)
        {
            err << programs::window << ": stopped by " << StopSignals::name(signal) << " at tick " << tick
                << ", before the first frame: nothing recorded" << std::endl;
            return 128 + signal;
        }
        if (const Problem problem = encoder.finish(stopped))
            return failed(problem.reason(), 1);
        std::ostringstream length;
        length << encoder.frames() << (encoder.frames() == 1 ? " frame, " : " frames, ") << std::fixed
               << std::setprecision(2) << encoder.seconds() << " s at " << options.fps << " fps";
        if (!stopped)
        {
            out << "Recorded '" << TerminalText::printable(encoder.keptPath(false)) << "': " << length.str()
                << " (ticks " << options.startTick << " to " << tick << ", every " << options.recordEvery << ")" << std::endl;
            return 0;
        }
        err << programs::window << ": stopped by " << StopSignals::name(signal) << " at tick " << tick << ": the frames so far ("
            << length.str() << ") are in '" << TerminalText::printable(encoder.keptPath(true)) << "'" << std::endl;
        return 128 + signal;
    }
    catch (const std::exception& error)
    {
        return failed(error.what(), 1);
    }
}
} // namespace orvik

#include "window/WindowOptions.hpp"

#include "common/ParameterTable.hpp"
#include "common/SeedInput.hpp"
#include "output/ProgramNames.hpp"
#include "output/TerminalText.hpp"
#include "record/VideoEncoder.hpp"

#include <CLI/CLI.hpp>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace orvik
{
namespace
{
constexpr const char* randomWord = "random";
} // namespace

std::uint32_t WindowOptions::drawSeed()
{
    try
    {
        std::random_device device;
        return static_cast<std::uint32_t>(device());
    }
    catch (const std::exception&)
    {
        // No source of randomness: the clock and the process still differ
        // from start to start.
        const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
        return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ticks) * 2654435761u ^
                                          static_cast<std::uint64_t>(getpid()));
    }
}

WindowOptions WindowOptions::parse(int argc, const char* const argv[], std::ostream& out, std::ostream& err)
{
    WindowOptions options;
    CLI::App app("Shows an ant colony growing from a seed in a window. Without options it asks for the seed.",
                 programs::window);
    app.set_version_flag("--version", std::string(programs::window) + " " + TESSARY_VERSION);

    const CLI::Validator seedNumber(
        [](std::string& text) {
            return text == randomWord || seedFromText(text) ? std::string()
                                                            : "not a number or 'random': '" + text + "'";
        },
        "");
    auto failed = [&options, &err](const std::string& reason) {
        err << programs::window << ": " << TerminalText::printable(reason) << std::endl;
        options.exitStatus = 2;
        return options;
    };
    std::string seedText;
    app.add_option("--seed", seedText,
                   "seed of the world instead of the prompt: any whole number, taken modulo 2^32, or 'random' for "
                   "a new world at each start (its seed is printed and shown on the status panel)")
        ->type_name("SEED")
        ->check(seedNumber);
    // Decimal digits only, as tessary-headless --ticks takes them: the library
    // alone would read 0100 as octal, 0x100 as hexadecimal and "" as 0.
    const CLI::Validator tickCount(
        [](std::string& text) {
            const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
            const std::size_t first = text.find_first_not_of('0');
            const bool fits =
                digits && (first == std::string::npos ||
                           (text.size() - first <= 10 && std::stoull(text.substr(first)) <= 4294967295ull));
            return fits ? std::string()
                                  : "needs a whole number of ticks from 0 to 4294967295, got '" + text + "'";
        },
        "");
    const CLI::Validator positiveTicks(
        [&tickCount](std::string& text) {
            const std::string problem = tickCount(text);
            if (!problem.empty() || text.find_first_not_of('0') != std::string::npos)
                return problem;
            return "needs a whole number of ticks from 1 to 4294967295, got '" + text + "'";
        },
        "");
    std::string startTickText;
    app.add_option("--start-tick", startTickText,
                   "run this many ticks before the window opens, which then shows that tick")
        ->type_name("TICKS")
        ->check(tickCount);
    app.add_flag("--list-parameters", "list the colony's parameters: name, default, range, unit, meaning");
    app.add_flag("--status", options.showStatus, "start with the status panel shown (key H shows and hides it)");
    std::vector<std::string> assignments;
    app.add_option("--set", assignments,
                   "set a parameter of the colony, NAME=VALUE, for example hunger.interval=120 (repeatable; "
                   "--list-parameters lists them)")
        ->type_name("NAME=VALUE")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);

    // A recording: its own options, each of which needs it.
    CLI::Option* record =
        app.add_option("--record", options.recordPath,
                       "write a time-lapse video of the run to FILE instead of opening the window, drawn off "
                       "screen as fast as the machine allows: .mp4 (H.264), .webm (VP9), or .gif or .webp at "
                       "half size for a web page; needs --seed and --ticks")
            ->type_name("FILE");
    std::string ticksText;
    std::string everyText;
    app.add_option("--ticks", ticksText, "with --record: the ticks recorded after the start tick")
        ->type_name("TICKS")
        ->check(tickCount)
        ->needs(record);
    app.add_option("--record-every", everyText, "with --record: a frame every this many ticks (60)")
        ->type_name("TICKS")
        ->check(positiveTicks)
        ->needs(record);
    app.add_option("--fps", options.fps, "with --record: frames a second in the video (30)")
        ->type_name("FPS")
        ->check(CLI::Range(1u, 120u))
        ->needs(record);
    std::string overlaysText;
    app.add_option("--record-overlays", overlaysText,
                   "with --record: the overlays drawn, by their keys, for example 1,2 (1 navigation graph, "
                   "2 pheromone, 3 ant paths, 4 dead ants; 'none' for none; 4 alone unless given)")
        ->type_name("LIST")
        ->needs(record);
    app.add_flag("--record-status", options.recordStatus,
                 "with --record: draw the status panel (its speed is the setting, 60 ticks/s)")
        ->needs(record);
    record->needs("--ticks");
    record->needs("--seed");

    // Answered before the rest is read, as tessary-headless answers it; --help first.
    const std::vector<std::string> given(argv + std::min(argc, 1), argv + argc);
    auto has = [&given](const char* option) { return std::find(given.begin(), given.end(), option) != given.end(); };
    if (has("--list-parameters") && !has("--help") && !has("-h"))
    {
        out << ParameterTable::listing() << std::flush;
        options.exitStatus = 0;
        return options;
    }
    try
    {
        app.parse(argc, argv);
    }
    catch (const CLI::CallForHelp&)
    {
        out << app.help() << std::flush;
        options.exitStatus = 0;
        return options;
    }
    catch (const CLI::CallForVersion& version)
    {
        out << version.what() << std::endl;
        options.exitStatus = 0;
        return options;
    }
    catch (const CLI::ParseError& error)
    {
        // One line, whatever the library would add.
        return failed(error.what());
    }
    // A name given twice is refused, as tessary-headless refuses it, rather
    // than the later value quietly winning.
    std::vector<std::string> named;
    for (const std::string& assignment : assignments)
    {
        if (const std::string problem = ParameterTable::assign(assignment, options.parameters); !problem.empty())
            return failed("--set: " + problem);
        std::string name = assignment.substr(0, assignment.find('='));
        if (std::find(named.begin(), named.end(), name) != named.end())
            return failed("--set: " + name + " is set twice");
        named.push_back(std::move(name));
    }
    if (const std::string problem = ParameterTable::checkRanges(options.parameters); !problem.empty())
        return failed("--set: " + problem);
    if (app.count("--start-tick") > 0)
    {
        const std::size_t first = startTickText.find_first_not_of('0');
        options.startTick =
            first == std::string::npos ? 0u : static_cast<std::uint32_t>(std::stoull(startTickText.substr(first)));
    }
    const auto ticksOf = [](const std::string& text) {
        const std::size_t first = text.find_first_not_of('0');
        return first == std::string::npos ? 0u : static_cast<std::uint32_t>(std::stoull(text.substr(first)));
    };
    if (app.count("--record") > 0 && options.recordPath.empty())
        return failed("--record: needs a file name");
    if (options.recording())
    {
        if (!VideoEncoder::formatOf(options.recordPath))
            return failed("--record: cannot tell the video format of '" + options.recordPath + "': name it " +
                          VideoEncoder::formatList());
        options.ticks = ticksOf(ticksText);
        if (!everyText.empty())
            options.recordEvery = ticksOf(everyText);
        if (app.count("--record-overlays") > 0)
        {
            options.recordOverlays = {false, false, false, false};
            if (overlaysText != "none")
            {
                std::stringstream list(overlaysText);
                std::string key;
                bool any = false;
                while (std::getline(list, key, ','))
                {
                    if (key.size() != 1 || key[0] < '1' || key[0] > '4')
                        return failed("--record-overlays: '" + key + "' is no overlay key: give 1 to 4, as in "
                                      "1,3, or 'none', got '" + overlaysText + "'");
                    options.recordOverlays[static_cast<std::size_t>(key[0] - '1')] = true;
                    any = true;
                }
                if (!any || overlaysText.back() == ',')
                    return failed("--record-overlays: give 1 to 4, as in 1,3, or 'none', got '" + overlaysText +
                                  "'");
            }
        }
    }
    if (app.count("--seed") > 0)
    {
        options.randomSeed = seedText == randomWord;
        options.seed = options.randomSeed ? drawSeed() : seedFromText(seedText);
    }
    return options;
}
} // namespace orvik

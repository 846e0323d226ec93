/*
 * Turns the argument list into option values in one left-to-right pass, stopping at the first
 * fault with a reason. Each option that takes a value goes through the same duplicate and
 * missing-value checks before its own conversion. Counts are converted by a strict digit parser,
 * the seed by a separate function. Help is looked for by its own scan, which has to run before
 * parsing because the parser treats a help flag as an unknown option.
 */
#include "app/HeadlessOptions.hpp"

#include "app/SeedInput.hpp"

#include <algorithm>
#include <cctype>
#include <limits>
#include <optional>

namespace orvik
{
namespace
{
bool allDigits(const std::string& text)
{
    // all_of is true for an empty range, hence the separate emptiness test. Taking unsigned char
    // keeps isdigit defined for bytes that are negative as plain char.
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// Digits only, 1 to 2^32 - 1: a tick count the simulator's counter can hold.
bool parseCount(const std::string& text, std::uint32_t& value)
{
    if (!allDigits(text))
        return false;
    // Leading zeros don't count towards the length limit: "0000000000600" is 600, while "000" has
    // no other digit and is refused as zero.
    const std::size_t firstNonZero = text.find_first_not_of('0');
    if (firstNonZero == std::string::npos || text.size() - firstNonZero > 10)
        return false;
    // At most ten digits get here, so even 9999999999 fits in 64 bits. "4294967296" is therefore
    // built exactly and then refused by the comparison below.
    std::uint64_t parsed = 0;
    for (std::size_t i = firstNonZero; i < text.size(); ++i)
        parsed = parsed * 10 + static_cast<std::uint64_t>(text[i] - '0');
    if (parsed > std::numeric_limits<std::uint32_t>::max())
        return false;
    // Written only after every check, so refused text leaves the caller's value untouched.
    value = static_cast<std::uint32_t>(parsed);
    return true;
}
} // namespace

bool HeadlessOptions::asksForHelp(const std::vector<std::string>& args)
{
    // Matches at any position, even where a value belongs, so "--csv --help" asks for help.
    return std::any_of(args.begin(), args.end(),
                       [](const std::string& arg) { return arg == "--help" || arg == "-h"; });
}

std::string HeadlessOptions::usage()
{
    return "Usage: tessary-headless --seed S [--ticks N] [--every K] [--csv FILE|-] [--plot FILE.svg] [--quiet]\n"
           "\n"
           "Runs one seeded world for N ticks as fast as the machine allows, without a window.\n"
           "\n"
           "  --seed S         seed of the world: a whole number of any length, taken modulo\n"
           "                   2^32 as the interactive prompt takes it (-1 is 4294967295); required\n"
           "  --ticks N        ticks to run (default 36000: ten minutes at 60 ticks per second)\n"
           "  --every K        ticks between checkpoints (default 600)\n"
           "  --csv FILE       write one CSV row per checkpoint to FILE; '-' sends the CSV,\n"
           "                   and nothing else, to standard output\n"
           "  --plot FILE.svg  write a chart of live ants, store and pile food at the end\n"
           "  --quiet          no report on standard output\n"
           "  --help           show this help\n"
           "\n"
           "Images are read from res/ under the working directory or, when there is none,\n"
           "from the installed data folder, ../share/tessary/res beside the program's folder.\n"
           "The files replace earlier ones only when the run is complete; Ctrl-C or SIGTERM\n"
           "keeps the rows so far in FILE.partial and their chart in FILE.svg.partial\n"
           "(status 130 or 143).\n";
}

std::string HeadlessOptions::parse(const std::vector<std::string>& args)
{
    // Separate flags are needed because a value can equal its default: "--ticks 36000" still
    // counts as given.
    bool seenSeed = false, seenTicks = false, seenEvery = false, seenCsv = false, seenPlot = false;
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        const std::string& name = args[i];
        if (name == "--quiet")
        {
            quiet = true;
            continue;
        }
        // Points at the matched option's flag, letting the checks below serve all five options. A
        // lone "-" is reported as an unexpected argument, not as an unknown option.
        bool* seen = nullptr;
        if (name == "--seed")
            seen = &seenSeed;
        else if (name == "--ticks")
            seen = &seenTicks;
        else if (name == "--every")
            seen = &seenEvery;
        else if (name == "--csv")
            seen = &seenCsv;
        else if (name == "--plot")
            seen = &seenPlot;
        else if (name.rfind("-", 0) == 0 && name.size() > 1)
            return "unknown option '" + name + "'";
        else
            return "unexpected argument '" + name + "'";

        if (*seen)
            return "option " + name + " given twice";
        *seen = true;
        // A following option is a forgotten value, not a file called "--quiet".
        if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0)
            return "option " + name + " needs a value";
        // Steps onto the value so that the loop's own increment reaches the next option: for
        // "--seed 7 --quiet" the index goes 0, 1, 2.
        const std::string& value = args[++i];
        // Nor is "-q" a file name but an option typed where the name belongs;
        // such a file can still be named "./-q". (A seed may be negative.)
        if ((name == "--csv" || name == "--plot") && value.size() > 1 && value[0] == '-')
            return "option " + name + " needs a value ('" + value + "' looks like an option; write ./" + value +
                   " for a file of that name)";

        if (name == "--seed")
        {
            const std::optional<std::uint32_t> parsed = seedFromText(value);
            if (!parsed)
                return "--seed needs a whole number, got '" + value + "'";
            seedText = value;
            seed = *parsed;
        }
        else if (name == "--ticks")
        {
            if (!parseCount(value, ticks))
                return "--ticks needs a whole number from 1 to 4294967295, got '" + value + "'";
        }
        else if (name == "--every")
        {
            if (!parseCount(value, every))
                return "--every needs a whole number from 1 to 4294967295, got '" + value + "'";
        }
        else if (name == "--csv")
        {
            // An empty path stands for no CSV, so accepting one would silently drop the requested
            // output.
            if (value.empty())
                return "--csv needs a file name or '-'";
            csvPath = value;
        }
        else
        {
            if (value.empty() || value == "-")
                return "--plot needs a file name";
            plotPath = value;
        }
    }
    if (!seenSeed)
        return "missing --seed";
    return {};
}
} // namespace orvik

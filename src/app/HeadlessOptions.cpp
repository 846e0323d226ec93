#include "app/HeadlessOptions.hpp"

#include "app/SeedInput.hpp"

#include <algorithm>
#include <cctype>
#include <limits>

namespace orvik
{
namespace
{
bool allDigits(const std::string& text)
{
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// Digits only, 1 to 2^32 - 1: a tick count the simulator's counter can hold.
bool parseCount(const std::string& text, std::uint32_t& value)
{
    if (!allDigits(text))
        return false;
    const std::size_t firstNonZero = text.find_first_not_of('0');
    if (firstNonZero == std::string::npos || text.size() - firstNonZero > 10)
        return false;
    std::uint64_t parsed = 0;
    for (std::size_t i = firstNonZero; i < text.size(); ++i)
        parsed = parsed * 10 + static_cast<std::uint64_t>(text[i] - '0');
    if (parsed > std::numeric_limits<std::uint32_t>::max())
        return false;
    value = static_cast<std::uint32_t>(parsed);
    return true;
}

// The seed prompt reads a signed 64-bit number; here anything else is an error
// rather than a silent seed 0.
bool isSeedText(const std::string& text)
{
    if (text.empty())
        return false;
    const bool negative = text[0] == '-';
    const std::size_t start = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    const std::string digits = text.substr(start);
    if (!allDigits(digits))
        return false;
    const std::size_t firstNonZero = digits.find_first_not_of('0');
    if (firstNonZero == std::string::npos)
        return true;
    const std::string significant = digits.substr(firstNonZero);
    const std::string limit = negative ? "9223372036854775808" : "9223372036854775807";
    return significant.size() < limit.size() || (significant.size() == limit.size() && significant <= limit);
}
} // namespace

bool HeadlessOptions::asksForHelp(const std::vector<std::string>& args)
{
    return std::any_of(args.begin(), args.end(),
                       [](const std::string& arg) { return arg == "--help" || arg == "-h"; });
}

std::string HeadlessOptions::usage()
{
    return "Usage: tessary-headless --seed S [--ticks N] [--every K] [--csv FILE|-] [--plot FILE.svg] [--quiet]\n"
           "\n"
           "Runs one seeded world for N ticks as fast as the machine allows, without a window.\n"
           "\n"
           "  --seed S         seed of the world: any integer the interactive prompt takes,\n"
           "                   of which the low 32 bits count (-1 is 4294967295); required\n"
           "  --ticks N        ticks to run (default 36000: ten minutes at 60 ticks per second)\n"
           "  --every K        ticks between checkpoints (default 600)\n"
           "  --csv FILE       write one CSV row per checkpoint to FILE; '-' sends the CSV,\n"
           "                   and nothing else, to standard output\n"
           "  --plot FILE.svg  write a chart of live ants, store and pile food at the end\n"
           "  --quiet          no report on standard output\n"
           "  --help           show this help\n"
           "\n"
           "Images are read from res/ under the working directory or, when there is none,\n"
           "from the installed data folder, ../share/tessary/res beside the program's folder.\n";
}

std::string HeadlessOptions::parse(const std::vector<std::string>& args)
{
    bool seenSeed = false, seenTicks = false, seenEvery = false, seenCsv = false, seenPlot = false;
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        const std::string& name = args[i];
        if (name == "--quiet")
        {
            quiet = true;
            continue;
        }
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
        const std::string& value = args[++i];

        if (name == "--seed")
        {
            if (!isSeedText(value))
                return "--seed needs a whole number (a 64-bit integer), got '" + value + "'";
            seedText = value;
            seed = parseSeed(value);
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

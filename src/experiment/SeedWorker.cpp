#include "experiment/SeedWorker.hpp"

#include "sim/HeadlessWorld.hpp"
#include "world/AntHome.hpp"
#include "world/Node.hpp"
#include "world/World.hpp"

#include <algorithm>
#include <sstream>

namespace orvik
{
namespace
{
constexpr const char* programName = "tessary-headless";
constexpr const char* hillPrefix = "hill,";

bool parseNumber(const std::string& text, std::uint32_t& value)
{
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const std::uint64_t parsed = std::stoull(text);
    if (parsed > 4294967295u)
        return false;
    value = static_cast<std::uint32_t>(parsed);
    return true;
}

bool parseField(const std::string& text, std::uint64_t& value)
{
    if (text.empty() || text.size() > 19 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::stoull(text);
    return true;
}

bool parseRow(const std::string& line, ColonySnapshot& row)
{
    std::vector<std::uint64_t> values;
    std::size_t begin = 0;
    while (true)
    {
        const std::size_t comma = line.find(',', begin);
        std::uint64_t value = 0;
        if (!parseField(line.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin), value))
            return false;
        values.push_back(value);
        if (comma == std::string::npos)
            break;
        begin = comma + 1;
    }
    if (values.size() != 9 || values[0] > 4294967295u)
        return false;
    row.ticks = static_cast<std::uint32_t>(values[0]);
    row.ants = values[1];
    row.live = values[2];
    row.store = values[3];
    row.piles = values[4];
    row.pileFood = values[5];
    row.carrying = values[6];
    row.meals = values[7];
    row.scentedEdges = values[8];
    return true;
}

// The tick of the checkpoint after `ticks` in a run of `total` ticks.
std::uint64_t nextCheckpoint(std::uint64_t ticks, std::uint32_t total, std::uint32_t every)
{
    return std::min<std::uint64_t>((ticks / every + 1) * every, total);
}
} // namespace

std::vector<std::string> SeedWorker::arguments(std::uint32_t seed, std::uint32_t ticks, std::uint32_t every)
{
    return {modeArgument, std::to_string(seed), std::to_string(ticks), std::to_string(every)};
}

int SeedWorker::main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    std::uint32_t seed = 0, ticks = 0, every = 0;
    if (args.size() != 4 || args[0] != modeArgument || !parseNumber(args[1], seed) || !parseNumber(args[2], ticks) ||
        !parseNumber(args[3], every) || ticks == 0 || every == 0)
    {
        err << programName << ": usage: " << modeArgument << " SEED TICKS EVERY (an experiment's worker)"
            << std::endl;
        return 2;
    }
    return run(seed, ticks, every, out, err);
}

int SeedWorker::run(std::uint32_t seed, std::uint32_t ticks, std::uint32_t every, std::ostream& out,
                    std::ostream& err)
{
    // The same steps as a single run, so the rows are the same bytes.
    std::ostream report(out.rdbuf());
    HeadlessWorld headless(seed, err);
    if (!headless.generated())
        return 1;
    World& world = headless.world();

    const Node& hill = *world.antHills.front()->node;
    report << hillPrefix << hill.row << ',' << hill.column << '\n' << ColonySnapshot::csvHeader() << '\n';
    auto checkpoint = [&](std::uint32_t done) {
        report << ColonySnapshot::take(world, done).csvRow() << '\n' << std::flush;
        return static_cast<bool>(report);
    };
    bool written = checkpoint(0);
    for (std::uint32_t done = 1; written; ++done)
    {
        headless.tick();
        if (done % every == 0 || done == ticks)
            written = checkpoint(done);
        if (done == ticks)
            break; // `done` cannot pass the largest count without wrapping
    }
    if (!written)
    {
        err << programName << ": seed " << seed << ": writing the worker's report failed" << std::endl;
        return 1;
    }
    return 0;
}

std::uint64_t SeedWorker::checkpoints(std::uint32_t ticks, std::uint32_t every)
{
    return 1 + std::uint64_t{ticks / every} + (ticks % every != 0 ? 1 : 0);
}

SeedWorker::Report SeedWorker::read(const std::string& output, std::uint32_t ticks, std::uint32_t every)
{
    Report report;
    const std::size_t hillEnd = output.find('\n');
    if (hillEnd == std::string::npos)
    {
        report.problem = output.empty() ? "no report" : "the report stops in its first line";
        return report;
    }
    const std::string hillLine = output.substr(0, hillEnd);
    const std::size_t comma = hillLine.find(',', 5);
    if (hillLine.rfind(hillPrefix, 0) != 0 || comma == std::string::npos ||
        !parseNumber(hillLine.substr(5, comma - 5), report.hillRow) ||
        !parseNumber(hillLine.substr(comma + 1), report.hillColumn))
    {
        report.problem = "the report does not start with the hill's place";
        return report;
    }
    report.hasHill = true;
    report.csv = output.substr(hillEnd + 1);

    std::istringstream lines(report.csv);
    std::string line;
    if (!std::getline(lines, line) || line != ColonySnapshot::csvHeader())
    {
        report.problem = "the report has no CSV header";
        return report;
    }
    std::uint64_t expected = 0; // the tick of the next checkpoint
    std::size_t consumed = line.size() + 1;
    while (std::getline(lines, line))
    {
        // A last line without its newline was cut short.
        if (consumed + line.size() + 1 > report.csv.size())
        {
            report.problem = "the report's last row is cut short";
            return report;
        }
        consumed += line.size() + 1;
        ColonySnapshot row;
        if (!parseRow(line, row))
        {
            report.problem = "the report has a malformed row '" + line + "'";
            return report;
        }
        if (row.ticks != expected || report.rows.size() == checkpoints(ticks, every))
        {
            report.problem = "the report has a row for tick " + std::to_string(row.ticks) + " where " +
                             (report.rows.size() == checkpoints(ticks, every) ? std::string("none")
                                                                             : std::to_string(expected)) +
                             " was due";
            return report;
        }
        report.rows.push_back(row);
        expected = nextCheckpoint(expected, ticks, every);
    }
    if (report.rows.size() != checkpoints(ticks, every))
        report.problem = "the report stops after " + std::to_string(report.rows.size()) + " of " +
                         std::to_string(checkpoints(ticks, every)) + " checkpoints";
    return report;
}
} // namespace orvik

#include "experiment/SeedSummary.hpp"

#include <sstream>

namespace orvik
{
namespace
{
// The comma is written even without a value, so an unset figure leaves an empty column and the
// later ones keep their places.
template <typename T>
void field(std::ostream& row, const std::optional<T>& value)
{
    row << ',';
    if (value)
        row << *value;
}
} // namespace

SeedSummary SeedSummary::of(std::uint32_t seed, std::uint32_t ticks, std::uint32_t every, std::uint32_t hillRow,
                            std::uint32_t hillColumn, const std::vector<ColonySnapshot>& rows)
{
    // Uses failed() with the status `ok` to fill in the start facts from the first row. front()
    // needs at least one row. The images, cell and parameter values are not set here.
    SeedSummary summary = failed(seed, ticks, every, "ok", std::make_pair(hillRow, hillColumn), rows.front());
    for (const ColonySnapshot& row : rows)
        summary.add(row);
    return summary;
}

void SeedSummary::add(const ColonySnapshot& row)
{
    // Keeps a count already taken from the tick-0 row; otherwise the first row added becomes the
    // base for `born`.
    if (!initialAnts)
        initialAnts = row.ants;
    // Strictly larger: the first checkpoint that reaches the peak.
    if (!peakLive || row.live > *peakLive)
    {
        peakLive = row.live;
        peakTick = row.ticks;
    }
    // The tick is set once and kept, even if a later row shows food again.
    if (!foodGoneTick && row.pileFood == 0)
        foodGoneTick = row.ticks;
    if (!extinctTick && row.live == 0)
        extinctTick = row.ticks;
    // These four are replaced by each row, so after the last one they hold the run's final
    // figures.
    born = row.ants - *initialAnts;
    meals = row.meals;
    finalLive = row.live;
    finalStore = row.store;
}

SeedSummary SeedSummary::failed(std::uint32_t seed, std::uint32_t ticks, std::uint32_t every,
                                const std::string& status,
                                std::optional<std::pair<std::uint32_t, std::uint32_t>> hill,
                                std::optional<ColonySnapshot> tickZero)
{
    SeedSummary summary;
    summary.seed = seed;
    summary.status = status;
    summary.ticks = ticks;
    summary.every = every;
    if (hill)
    {
        summary.hillRow = hill->first;
        summary.hillColumn = hill->second;
    }
    if (tickZero)
    {
        summary.piles = tickZero->piles;
        summary.initialFood = tickZero->pileFood;
        summary.initialAnts = tickZero->ants;
    }
    return summary;
}

const char* SeedSummary::csvHeader()
{
    return "seed,status,hill_row,hill_column,piles,initial_food,initial_ants,ticks,every,images,version,peak_live,"
           "peak_tick,born,meals,food_gone_tick,extinct_tick,final_live,final_store";
}

std::string SeedSummary::csvHeader(const std::vector<std::string>& parameterNames)
{
    std::string header = "cell";
    for (const std::string& name : parameterNames)
        header += "," + name;
    return header + "," + csvHeader();
}

std::string SeedSummary::csvHeader(const std::vector<std::string>& parameterNames, bool designSeed)
{
    const std::string header = csvHeader(parameterNames);
    return designSeed ? "cell,design_seed" + header.substr(4) : header;
}

std::vector<std::string_view> SeedSummary::fieldsOf(std::string_view line)
{
    std::vector<std::string_view> fields;
    while (true)
    {
        // Empty fields are kept, which keeps columns aligned: `7,,3` gives three fields, and an
        // empty line gives one empty field.
        const std::size_t comma = line.find(',');
        fields.push_back(line.substr(0, comma));
        if (comma == std::string_view::npos)
            return fields;
        line.remove_prefix(comma + 1);
    }
}

std::string SeedSummary::csvRow() const
{
    std::ostringstream row;
    if (cell)
    {
        row << *cell << ',';
        if (designSeed)
            row << *designSeed << ',';
        for (const std::string& value : parameterValues)
            row << value << ',';
    }
    row << seed << ',' << status;
    field(row, hillRow);
    field(row, hillColumn);
    field(row, piles);
    field(row, initialFood);
    field(row, initialAnts);
    row << ',' << ticks << ',' << every << ',' << images << ',' << version;
    field(row, peakLive);
    field(row, peakTick);
    field(row, born);
    field(row, meals);
    field(row, foodGoneTick);
    field(row, extinctTick);
    field(row, finalLive);
    field(row, finalStore);
    return row.str();
}

std::string SeedSummary::line() const
{
    std::ostringstream text;
    if (cell)
        text << "cell " << *cell << ", ";
    text << "seed " << seed << ": " << status;
    // A run that is not ok may lack the figures below, so it ends here before they are read. An ok
    // summary must have taken at least one row through add(); only the two event ticks may still
    // be unset, and they print as `never`.
    if (!ok())
        return text.str();
    text << " | peak live " << *peakLive << " at tick " << *peakTick << " | born " << *born << " | food gone "
         << (foodGoneTick ? "at tick " + std::to_string(*foodGoneTick) : std::string("never")) << " | extinct "
         << (extinctTick ? "at tick " + std::to_string(*extinctTick) : std::string("never")) << " | final live "
         << *finalLive << " | store " << *finalStore;
    return text.str();
}
} // namespace orvik

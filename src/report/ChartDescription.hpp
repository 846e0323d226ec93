#ifndef ORVIK_CHART_DESCRIPTION_HPP
#define ORVIK_CHART_DESCRIPTION_HPP

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace orvik
{
// What a chart was drawn from, kept in its SVG's <metadata> so that a chart
// found later still says which program and which runs made it. The text is
// canonical: it is made of what the runs are, not of how they were asked
// for, so that one process's chart and the merge of its slices' agree byte
// for byte. A parameter is listed as set when every cell has the same value
// of it and as varied otherwise, its values in the order of the cells.
struct ChartDescription
{
    struct Parameter
    {
        std::string name;
        std::vector<std::string> values; // each once, in the cells' order
    };

    std::optional<std::uint32_t> seed; // a single run's
    std::string seeds;                 // an experiment's whole list, as SeedList::text() writes it
    std::string shard;                 // "I/N" for a slice's own chart, else empty
    std::uint64_t ticks = 0, every = 0;
    std::vector<Parameter> parameters;
    std::optional<std::uint64_t> baseline; // a chart that sets cells against one

    // A design's study: the design whose points are the cells, said in
    // place of its factors' values (one a point) among the parameters.
    struct DesignText
    {
        struct Factor
        {
            std::string name;
            std::string range; // "LO:HI"; empty where it is not known (a design file)
        };
        std::string method;     // "lhs", "sobol" or "morris"
        std::uint64_t size = 0; // points, base rows or trajectories
        unsigned levels = 0;    // a Morris grid's levels; 0: not known
        std::string seed;       // the design's own draws; empty: not known (a design file)
        std::vector<Factor> factors;
    };
    std::optional<DesignText> design;

    // The parameters of a summary's `columns` and each cell's values of them.
    static std::vector<Parameter> parametersOf(const std::vector<std::string>& columns,
                                               const std::vector<std::vector<std::string>>& cellValues);

    // One "key: value" line each: the program and its version, the runs
    // (those known: a chart of a runs' file alone has none), then each
    // parameter set or varied, the design and the baseline.
    std::string text() const;
    // The <metadata> element holding text(), escaped as SVG text, on lines of its own.
    void write(std::ostream& out) const;
    // `text` as XML character data: &, < and > as entities.
    static std::string escaped(std::string_view text);
};
} // namespace orvik

#endif

#include "headless/ExperimentFile.hpp"

#include "headless/FileContent.hpp"
#include "headless/TomlKeyDepth.hpp"
#include "headless/TomlKind.hpp"
#include "output/TerminalText.hpp"

#include <toml++/toml.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <utility>

namespace orvik
{
namespace
{
// One thing wrong in the file. The first in the file's order is the one
// reported, whatever order the tables are read in.
struct Problem
{
    std::uint32_t line = 0; // 0: not at a place in the file (a missing key)
    std::uint32_t column = 0;
    std::string key;
    std::string what;
};

void addProblem(std::vector<Problem>& problems, const toml::source_region& at, const std::string& key,
                const std::string& what)
{
    problems.push_back({at.begin.line, at.begin.column, key, what});
}

bool comesFirst(const Problem& a, const Problem& b)
{
    // A missing key is said last: a misspelt one explains it better.
    const auto place = [](const Problem& p) {
        return std::make_pair(p.line == 0 ? std::numeric_limits<std::uint32_t>::max() : p.line, p.column);
    };
    return place(a) < place(b);
}

// Arguments are handed to exec for every worker, where a NUL would end them early.
std::string textProblem(const std::string& text)
{
    if (text.empty())
        return "needs a non-empty string";
    if (text.find('\0') != std::string::npos)
        return "holds a NUL character";
    return {};
}

// A value of [set] or an element of a [vary] array as its argument's text;
// `problem` says why it is none.
std::string numberArgument(const toml::node& node, std::string& problem)
{
    if (const auto* integer = node.as_integer())
        return std::to_string(integer->get());
    if (const auto* floating = node.as_floating_point())
    {
        if (std::isfinite(floating->get()))
            return ExperimentFile::numberText(floating->get());
        problem = "needs a finite number, got " + std::string(std::isnan(floating->get()) ? "nan" : "inf");
        return {};
    }
    problem = std::string("needs a number, got ") + TomlKind::of(node);
    return {};
}

// A range is handed on whole, as --vary NAME=FIRST:STEP:LAST would give it:
// the checker reads its three numbers and says what is wrong with them. Only
// its shape is seen to here, so that a list such as "1,2" written as a
// string cannot pass for one.
bool looksLikeRange(const std::string& text)
{
    if (std::count(text.begin(), text.end(), ':') != 2 || text.find(',') != std::string::npos)
        return false;
    const std::size_t first = text.find(':');
    const std::size_t second = text.find(':', first + 1);
    return first > 0 && second > first + 1 && second + 1 < text.size();
}

// A parameter's name is its path below [set] or [vary] joined with dots, so
// `[set.hunger] interval = 1`, `hunger.interval = 1` and `"hunger.interval" = 1`
// name the same one.
struct Leaf
{
    std::string name;
    const toml::key* key;
    const toml::node* node;
};

void flatten(const toml::table& table, const std::string& prefix, std::vector<Leaf>& leaves)
{
    for (auto&& [key, node] : table)
    {
        const std::string name = prefix.empty() ? std::string(key.str()) : prefix + "." + std::string(key.str());
        if (const toml::table* inner = node.as_table())
            flatten(*inner, name, leaves);
        else
            leaves.push_back({name, &key, &node});
    }
}

bool keyBefore(const toml::key& a, const toml::key& b)
{
    const toml::source_position& p = a.source().begin;
    const toml::source_position& q = b.source().begin;
    return std::make_pair(p.line, p.column) < std::make_pair(q.line, q.column);
}

// The parameters of [set] or [vary] in the order the file writes them: the
// library keeps a table's keys sorted by name, but the order of --vary says
// which parameter varies slowest. A name written twice is a problem.
std::vector<Leaf> parameters(const toml::table& table, const std::string& section, std::vector<Problem>& problems)
{
    std::vector<Leaf> leaves;
    flatten(table, "", leaves);
    std::sort(leaves.begin(), leaves.end(), [](const Leaf& a, const Leaf& b) { return keyBefore(*a.key, *b.key); });
    std::vector<Leaf> unique;
    std::map<std::string, std::uint32_t> firstLine;
    for (const Leaf& leaf : leaves)
    {
        const auto [at, added] = firstLine.emplace(leaf.name, leaf.key->source().begin.line);
        if (added)
            unique.push_back(leaf);
        else
            addProblem(problems, leaf.key->source(), section + "." + leaf.name,
                       "given twice (first at line " + std::to_string(at->second) + ")");
    }
    return unique;
}

void check(const ExperimentFile::Checker& checkParameter, const Leaf& leaf, const std::string& value,
           const toml::source_region& at, const std::string& key, std::vector<Problem>& problems)
{
    if (std::string problem = textProblem(leaf.name); !problem.empty())
        addProblem(problems, leaf.key->source(), key, "the name " + problem);
    else if (checkParameter)
        if (std::string problem = checkParameter(leaf.name, value); !problem.empty())
            addProblem(problems, at, key, problem);
}

// An array's numbers, each checked as the parameter's value, joined by
// `separator` as the option takes them.
std::string numbersOf(const toml::array& list, char separator, const ExperimentFile::Checker& checkParameter,
                      const Leaf& leaf, const std::string& key, std::vector<Problem>& problems)
{
    std::string joined;
    for (const toml::node& element : list)
    {
        std::string problem;
        const std::string value = numberArgument(element, problem);
        if (!problem.empty())
            addProblem(problems, element.source(), key, problem);
        else
            check(checkParameter, leaf, value, element.source(), key, problems);
        joined += (joined.empty() ? "" : std::string(1, separator)) + value;
    }
    return joined;
}

void readSet(const toml::table& table, const ExperimentFile::Checker& checkParameter, OptionFields& fields,
             ExperimentFile::KeyLines& lines, std::vector<Problem>& problems)
{
    for (const Leaf& leaf : parameters(table, "set", problems))
    {
        const std::string key = "set." + leaf.name;
        lines[key] = leaf.key->source().begin.line;
        std::string problem;
        const std::string value = numberArgument(*leaf.node, problem);
        if (!problem.empty())
        {
            addProblem(problems, leaf.node->source(), key, problem);
            continue;
        }
        check(checkParameter, leaf, value, leaf.node->source(), key, problems);
        fields.assignments.push_back(leaf.name + "=" + value);
    }
}

void readVary(const toml::table& table, const ExperimentFile::Checker& checkParameter, OptionFields& fields,
              ExperimentFile::KeyLines& lines, std::vector<Problem>& problems)
{
    for (const Leaf& leaf : parameters(table, "vary", problems))
    {
        const std::string key = "vary." + leaf.name;
        lines[key] = leaf.key->source().begin.line;
        std::string values;
        if (const auto* range = leaf.node->as_string())
        {
            values = range->get();
            if (!looksLikeRange(values))
            {
                addProblem(problems, leaf.node->source(), key,
                           "needs \"FIRST:STEP:LAST\" or an array of numbers, got \"" + values + "\"");
                continue;
            }
            check(checkParameter, leaf, values, leaf.node->source(), key, problems);
        }
        else if (const auto* list = leaf.node->as_array())
        {
            if (list->empty())
            {
                addProblem(problems, leaf.node->source(), key, "needs at least one value");
                continue;
            }
            values = numbersOf(*list, ',', checkParameter, leaf, key, problems);
        }
        else
        {
            addProblem(problems, leaf.node->source(), key,
                       std::string("needs an array of numbers or \"FIRST:STEP:LAST\", got ") + TomlKind::of(*leaf.node));
            continue;
        }
        fields.variations.push_back(leaf.name + "=" + values);
    }
}

// [range]: NAME = [LO, HI] or "LO:HI", as --range NAME=LO:HI, in the file's order.
void readRange(const toml::table& table, const ExperimentFile::Checker& checkParameter, OptionFields& fields,
               ExperimentFile::KeyLines& lines, std::vector<Problem>& problems)
{
    for (const Leaf& leaf : parameters(table, "range", problems))
    {
        const std::string key = "range." + leaf.name;
        lines[key] = leaf.key->source().begin.line;
        std::string ends;
        if (const auto* text = leaf.node->as_string())
        {
            ends = text->get();
            if (std::count(ends.begin(), ends.end(), ':') != 1 || ends.find(',') != std::string::npos)
            {
                addProblem(problems, leaf.node->source(), key, "needs [LO, HI] or \"LO:HI\", got \"" + ends + "\"");
                continue;
            }
        }
        else if (const auto* pair = leaf.node->as_array(); pair && pair->size() == 2)
        {
            ends = numbersOf(*pair, ':', checkParameter, leaf, key, problems);
        }
        else
        {
            addProblem(problems, leaf.node->source(), key,
                       std::string("needs [LO, HI] or \"LO:HI\", got ") +
                           (leaf.node->as_array() ? "an array of " + std::to_string(leaf.node->as_array()->size())
                                                  : std::string(TomlKind::of(*leaf.node))));
            continue;
        }
        fields.ranges.push_back(leaf.name + "=" + ends);
    }
}

// [design]: method, size, levels (Morris') and seed, as --design METHOD:SIZE[:LEVELS] and --design-seed.
void readDesign(const toml::table& table, OptionFields& fields, ExperimentFile::KeyLines& lines,
                std::vector<Problem>& problems)
{
    const char* const known = "method, size, levels, seed";
    std::string method, size, levels;
    for (auto&& [key, node] : table)
    {
        const std::string name = "design." + std::string(key.str());
        lines[name] = key.source().begin.line;
        // Captured by name: clang 14 takes no structured binding into a lambda.
        const toml::node& value = node;
        const auto whole = [&](std::string& into) {
            if (const auto* integer = value.as_integer(); integer && integer->get() >= 0)
                into = std::to_string(integer->get());
            else
                addProblem(problems, value.source(), name,
                           "needs a whole number from 0, got " +
                               (integer ? std::to_string(integer->get()) : std::string(TomlKind::of(value))));
        };
        if (key.str() == "method")
        {
            if (const auto* text = node.as_string(); text && (text->get() == "lhs" || text->get() == "sobol" ||
                                                              text->get() == "morris"))
                method = text->get();
            else
                addProblem(problems, node.source(), name, "needs \"lhs\", \"sobol\" or \"morris\"");
        }
        else if (key.str() == "size")
            whole(size);
        else if (key.str() == "levels")
            whole(levels);
        else if (key.str() == "seed")
        {
            // Beyond 2^63 - 1 a TOML integer cannot hold it: a string of digits can.
            if (const auto* text = node.as_string())
            {
                if (std::string problem = textProblem(text->get()); !problem.empty())
                    addProblem(problems, node.source(), name, problem);
                else
                    fields.designSeed = text->get();
            }
            else
                whole(fields.designSeed);
        }
        else
            addProblem(problems, key.source(), name, std::string("unknown key (known: ") + known + ")");
    }
    const toml::source_region& at = table.source();
    if (method.empty() && !table.contains("method"))
        addProblem(problems, at, "design", "needs its method (\"lhs\", \"sobol\" or \"morris\")");
    else if (size.empty() && !table.contains("size"))
        addProblem(problems, at, "design", "needs its size (N points, N base rows or R trajectories)");
    else if (!levels.empty() && method != "morris")
        addProblem(problems, table.get("levels")->source(), "design.levels", "a Morris design's alone");
    if (!method.empty() && !size.empty())
        fields.design = method + ":" + size + (levels.empty() ? "" : ":" + levels);
}

// How each key of the file becomes its option's field. Listed in the order
// unknown keys are told of.
enum class Kind
{
    seeds,
    count,
    text,
    flag,
    set,
    vary,
    outputs,
    range,
    design
};

struct Key
{
    const char* name;
    Kind kind;
    std::string OptionFields::*text = nullptr;
    bool OptionFields::*flag = nullptr;
};

constexpr std::array<Key, 13> topKeys = {{
    {"seeds", Kind::seeds, &OptionFields::seeds},
    {"ticks", Kind::count, &OptionFields::ticks},
    {"every", Kind::count, &OptionFields::every},
    {"jobs", Kind::count, &OptionFields::jobs},
    {"shard", Kind::text, &OptionFields::shard},
    {"quiet", Kind::flag, nullptr, &OptionFields::quiet},
    {"allow_missing_images", Kind::flag, nullptr, &OptionFields::allowMissingImages},
    {"set", Kind::set},
    {"vary", Kind::vary},
    {"outputs", Kind::outputs},
    {"range", Kind::range},
    {"design", Kind::design},
    {"design_file", Kind::text, &OptionFields::designFile},
}};

constexpr std::array<Key, 8> outputKeys = {{
    {"summary", Kind::text, &OptionFields::summary},
    {"csv_dir", Kind::text, &OptionFields::csvDir},
    {"plot", Kind::text, &OptionFields::plot},
    {"compare", Kind::text, &OptionFields::compare},
    {"effects", Kind::text, &OptionFields::effects},
    // A cell number, checked as --baseline checks it.
    {"baseline", Kind::count, &OptionFields::sweepBaseline},
    {"plot_diff", Kind::text, &OptionFields::plotDiff},
    {"sensitivity", Kind::text, &OptionFields::sensitivity},
}};

// Also keeps each key's line.
template <std::size_t N>
void refuseUnknownKeys(const toml::table& table, const std::array<Key, N>& known, const std::string& prefix,
                       ExperimentFile::KeyLines& lines, std::vector<Problem>& problems)
{
    std::string names;
    for (const Key& k : known)
        names += (names.empty() ? "" : ", ") + std::string(k.name);
    for (auto&& [key, node] : table)
    {
        const std::string name = prefix + std::string(key.str());
        lines[name] = key.source().begin.line;
        // The key's text by name: clang 14 cannot capture a structured binding in a lambda.
        const std::string_view text = key.str();
        if (std::none_of(known.begin(), known.end(), [&text](const Key& k) { return text == k.name; }))
            addProblem(problems, key.source(), name, "unknown key (known: " + names + ")");
    }
}

// A key whose value is a single option's: seeds, a count, a text or a flag.
void readOption(const Key& k, const toml::node& node, const std::string& key, OptionFields& fields,
                std::vector<Problem>& problems)
{
    std::string value;
    std::string problem;
    switch (k.kind)
    {
    case Kind::seeds:
        if (const auto* integer = node.as_integer())
            value = std::to_string(integer->get());
        else if (const auto* text = node.as_string())
            problem = textProblem(value = text->get());
        else
            problem = std::string("needs a seed list such as \"0..99,200\" or a whole number, got ") + TomlKind::of(node);
        break;
    case Kind::count:
        if (const auto* integer = node.as_integer())
            value = std::to_string(integer->get());
        else
            problem = std::string("needs a whole number, got ") + TomlKind::of(node);
        break;
    case Kind::text:
        if (const auto* text = node.as_string())
            problem = textProblem(value = text->get());
        else
            problem = std::string("needs a string, got ") + TomlKind::of(node);
        break;
    case Kind::flag:
        if (const auto* flag = node.as_boolean())
            fields.*k.flag = flag->get();
        else
            addProblem(problems, node.source(), key, std::string("needs true or false, got ") + TomlKind::of(node));
        return;
    case Kind::set:
    case Kind::vary:
    case Kind::outputs:
    case Kind::range:
    case Kind::design:
        return;
    }
    if (!problem.empty())
        return addProblem(problems, node.source(), key, problem);
    fields.*k.text = value;
}

void readDocument(const toml::table& document, const ExperimentFile::Checker& checkParameter, OptionFields& fields,
                  ExperimentFile::KeyLines& lines, std::vector<Problem>& problems)
{
    refuseUnknownKeys(document, topKeys, "", lines, problems);
    if (!document.contains("seeds"))
        problems.push_back({0, 0, "seeds", "missing (a seed list such as \"0..99,200\" or a whole number)"});
    for (const Key& k : topKeys)
    {
        const toml::node* node = document.get(k.name);
        if (node == nullptr)
            continue;
        const toml::table* table = node->as_table();
        const bool wantsTable = k.kind == Kind::set || k.kind == Kind::vary || k.kind == Kind::outputs ||
                                k.kind == Kind::range || k.kind == Kind::design;
        if (wantsTable && table == nullptr)
            addProblem(problems, node->source(), k.name, std::string("needs a table, got ") + TomlKind::of(*node));
        else if (k.kind == Kind::set)
            readSet(*table, checkParameter, fields, lines, problems);
        else if (k.kind == Kind::vary)
            readVary(*table, checkParameter, fields, lines, problems);
        else if (k.kind == Kind::range)
            readRange(*table, checkParameter, fields, lines, problems);
        else if (k.kind == Kind::design)
            readDesign(*table, fields, lines, problems);
        else if (k.kind == Kind::outputs)
        {
            refuseUnknownKeys(*table, outputKeys, "outputs.", lines, problems);
            for (const Key& output : outputKeys)
                if (const toml::node* value = table->get(output.name))
                    readOption(output, *value, "outputs." + std::string(output.name), fields, problems);
        }
        else
            readOption(k, *node, k.name, fields, problems);
    }
}
} // namespace

std::string ExperimentFile::read(const std::string& path, const Checker& checkParameter, OptionFields& fields,
                                 KeyLines* lines)
{
    std::string content;
    if (std::string problem = FileContent::read(path, maxBytes, content); !problem.empty())
        return TerminalText::printable(problem);
    if (const std::size_t line = TomlKeyDepth::firstTooDeep(content); line != 0)
        return TerminalText::printable(path + ":" + std::to_string(line) + ": a key of more than " +
                       std::to_string(TomlKeyDepth::mostParts) + " dotted parts");
    toml::table document;
    try
    {
        document = toml::parse(content, path);
    }
    catch (const toml::parse_error& error)
    {
        return TerminalText::printable(path + ":" + std::to_string(error.source().begin.line) + ": " +
                       std::string(error.description()));
    }
    OptionFields found;
    KeyLines foundLines;
    std::vector<Problem> problems;
    readDocument(document, checkParameter, found, foundLines, problems);
    if (problems.empty())
    {
        fields = std::move(found);
        if (lines)
            *lines = std::move(foundLines);
        return {};
    }
    const Problem& first = *std::min_element(problems.begin(), problems.end(), comesFirst);
    const std::string place = first.line == 0 ? path : path + ":" + std::to_string(first.line);
    return TerminalText::printable(place + ": " + first.key + ": " + first.what);
}

std::string ExperimentFile::numberText(double value)
{
    // Without a format, to_chars writes the shortest text that reads back exactly.
    std::array<char, 32> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return error == std::errc() ? std::string(buffer.data(), end) : std::string();
}
} // namespace orvik

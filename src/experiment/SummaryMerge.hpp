#ifndef ORVIK_SUMMARY_MERGE_HPP
#define ORVIK_SUMMARY_MERGE_HPP

#include "common/Problem.hpp"
#include "experiment/SeedList.hpp"
#include "experiment/SummaryTable.hpp"

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace orvik
{
// Joins the summary files of an experiment's slices into the file one
// machine would have written for the whole seed list: the header once, then
// every part's rows, byte for byte, in seed order. Refused, with one line:
// a part that is not a summary or ends in the middle of a row, a seed outside
// the list or in two rows, a seed of the list in no row, and rows that ran a
// different number of ticks or checkpoint interval, with images of other
// sizes or written by another version of the program, from the first row.
class SummaryMerge
{
public:
    struct Part
    {
        std::string name; // for messages, as the user gave it
        std::string text;
    };

    // No summary row comes near this many characters; a longer line is not one.
    static constexpr std::size_t longestLine = SummaryTable::longestLine;

    // Reads a part from `in` into `part.text`, the header first, every line
    // bounded and at most `maxRows` rows, so that an endless or odd file is
    // refused at once instead of read to the end. Returns an empty string or
    // the reason.
    static std::string read(std::istream& in, std::uint64_t maxRows, Part& part);
    // The merge of parts: the file's text, and its rows read (views of the
    // parts' texts, which must outlive them) in the file's order, with the
    // part each came from.
    struct Merged
    {
        std::string text;
        SummaryTable table;
        std::vector<std::size_t> partOf;
    };

    // Fills `merged` and returns an empty string, or returns the reason and
    // leaves `merged` alone.
    static std::string merge(const SeedList& seeds, const std::vector<Part>& parts, Merged& merged);
    // The merged file's text alone.
    static std::string merge(const SeedList& seeds, const std::vector<Part>& parts, std::string& merged);
    // Of the parts `merged` came from: how many rows say anything but `ok`
    // and which parts hold them, or no problem when every row is `ok`.
    static Problem rowsNotOk(const std::vector<Part>& parts, const Merged& merged);

};
} // namespace orvik

#endif

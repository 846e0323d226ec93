#ifndef ORVIK_SUMMARY_MERGE_HPP
#define ORVIK_SUMMARY_MERGE_HPP

#include "experiment/SeedList.hpp"

#include <string>
#include <vector>

namespace orvik
{
// Joins the summary files of an experiment's slices into the file one
// machine would have written for the whole seed list: the header once, then
// every part's rows, byte for byte, in seed order. Refused, with one line:
// a part that is not a summary or ends in the middle of a row, a seed outside
// the list or in two rows, a seed of the list in no row, and rows that ran a
// different number of ticks or checkpoint interval from the first row.
class SummaryMerge
{
public:
    struct Part
    {
        std::string name; // for messages, as the user gave it
        std::string text;
    };

    // Fills `merged` and returns an empty string, or returns the reason and
    // leaves `merged` alone.
    static std::string merge(const SeedList& seeds, const std::vector<Part>& parts, std::string& merged);
};
} // namespace orvik

#endif

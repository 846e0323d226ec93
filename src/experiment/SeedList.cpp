#include "experiment/SeedList.hpp"

#include "common/DecimalNumber.hpp"

#include <algorithm>
#include <stdexcept>

namespace orvik
{
namespace
{
std::string notAnItem(const std::string& item)
{
    return "'" + item + "' is not a seed or a range FIRST..LAST of seeds from 0 to 4294967295";
}
} // namespace

std::string SeedList::parse(const std::string& text, SeedList& list)
{
    if (text.empty())
        return "no seeds given";
    std::vector<Range> found;
    std::size_t begin = 0;
    while (true)
    {
        const std::size_t comma = text.find(',', begin);
        const std::string item = text.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin);
        if (item.empty())
            return "empty item in the seed list '" + text + "'";

        const std::size_t dots = item.find("..");
        const std::string firstText = item.substr(0, dots);
        const std::string lastText = dots == std::string::npos ? firstText : item.substr(dots + 2);
        // Digits only, any number of leading zeros.
        std::uint64_t first = 0, last = 0;
        using Fault = DecimalNumber::Fault;
        const Fault firstFault = DecimalNumber::read(firstText, 0, largestSeed, DecimalNumber::Zeros::allowed, first);
        const Fault lastFault = DecimalNumber::read(lastText, 0, largestSeed, DecimalNumber::Zeros::allowed, last);
        if (firstFault == Fault::notDigits || lastFault == Fault::notDigits)
            return notAnItem(item);
        const bool firstTooLarge = firstFault == Fault::outOfRange, lastTooLarge = lastFault == Fault::outOfRange;
        if (firstTooLarge || lastTooLarge)
            return "seed " + (firstTooLarge ? firstText : lastText) + " is beyond 4294967295";
        if (first > last)
            return "the range " + item + " runs backwards";
        found.push_back({static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(last)});

        if (comma == std::string::npos)
            break;
        begin = comma + 1;
    }

    std::sort(found.begin(), found.end(), [](const Range& a, const Range& b) { return a.first < b.first; });
    SeedList result;
    for (const Range& range : found)
    {
        if (!result.ranges.empty() && range.first <= result.ranges.back().last)
            return "seed " + std::to_string(range.first) + " is listed twice";
        // Adjacent ranges join, so positions are found in fewer steps.
        if (!result.ranges.empty() && static_cast<std::uint64_t>(result.ranges.back().last) + 1 == range.first)
            result.ranges.back().last = range.last;
        else
            result.ranges.push_back(range);
    }
    std::uint64_t position = 0;
    for (const Range& range : result.ranges)
    {
        result.startOf.push_back(position);
        position += static_cast<std::uint64_t>(range.last) - range.first + 1;
    }
    list = std::move(result);
    return {};
}

std::string SeedList::text() const
{
    std::string result;
    for (const Range& range : ranges)
    {
        result += (result.empty() ? "" : ",") + std::to_string(range.first);
        if (range.last != range.first)
            result += ".." + std::to_string(range.last);
    }
    return result;
}

SeedList SeedList::slice(const SeedShard& part) const
{
    SeedList result = *this;
    // The part's index counts in steps of this list's stride. Slice 1/2 has offset 1 and stride 2;
    // its slice 1/3 then has offset 1 + 2 * 1 = 3 and stride 6, the whole positions 3, 9, 15 and
    // so on.
    result.offset = offset + stride * part.index;
    result.stride = stride * part.count;
    return result;
}

std::uint64_t SeedList::wholeSize() const
{
    if (ranges.empty())
        return 0;
    return startOf.back() + (static_cast<std::uint64_t>(ranges.back().last) - ranges.back().first + 1);
}

std::uint32_t SeedList::wholeAt(std::uint64_t position) const
{
    // The last range that starts at or before the position.
    const auto after = std::upper_bound(startOf.begin(), startOf.end(), position);
    // The first start is 0, so in a list with ranges there is always one at or before the
    // position. With starts 0 and 10 for `0..9,20..24`, position 12 falls in the second range and
    // gives 20 + (12 - 10) = 22.
    const std::size_t range = static_cast<std::size_t>(after - startOf.begin()) - 1;
    return static_cast<std::uint32_t>(ranges[range].first + (position - startOf[range]));
}

std::uint64_t SeedList::size() const
{
    const std::uint64_t whole = wholeSize();
    // Rounds up, so a last incomplete stride still counts its seed: 10 seeds at offset 1 and
    // stride 4 give (10 - 1 + 3) / 4 = 3. The comparison keeps the unsigned subtraction from
    // wrapping when the slice starts past the end.
    return whole > offset ? (whole - offset + stride - 1) / stride : 0;
}

std::uint32_t SeedList::operator[](std::uint64_t position) const
{
    if (position >= size())
        throw std::out_of_range("seed position " + std::to_string(position) + " beyond the list");
    return wholeAt(offset + position * stride);
}

bool SeedList::contains(std::uint32_t seed) const
{
    const auto after = std::upper_bound(ranges.begin(), ranges.end(), seed,
                                        [](std::uint32_t value, const Range& range) { return value < range.first; });
    if (after == ranges.begin())
        return false;
    const std::size_t range = static_cast<std::size_t>(after - ranges.begin()) - 1;
    if (seed > ranges[range].last)
        return false;
    const std::uint64_t position = startOf[range] + (seed - ranges[range].first);
    // A seed inside the ranges may still belong to another slice, so its whole position must be
    // one that offset and stride reach.
    return position >= offset && (position - offset) % stride == 0;
}

std::uint64_t SeedList::positionOf(std::uint32_t seed) const
{
    // Ascending: the last position whose seed is at most `seed`.
    std::uint64_t low = 0, high = size();
    // For a seed the list holds, the seed at low stays at most `seed` and the one at high, if any,
    // stays above it. The middle is below size(), so operator[] does not throw.
    while (high - low > 1)
    {
        const std::uint64_t middle = low + (high - low) / 2;
        ((*this)[middle] <= seed ? low : high) = middle;
    }
    return low;
}
} // namespace orvik

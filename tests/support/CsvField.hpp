#ifndef ORVIK_TESTS_CSV_FIELD_HPP
#define ORVIK_TESTS_CSV_FIELD_HPP

#include <cstddef>
#include <string>

namespace orvik::fixtures
{
// `row` (one CSV line without quoting) with field `column`, from 0, replaced by `value`.
inline std::string withField(const std::string& row, std::size_t column, const std::string& value)
{
    std::size_t begin = 0;
    for (std::size_t c = 0; c < column; ++c)
        begin = row.find(',', begin) + 1;
    const std::size_t end = row.find(',', begin);
    return row.substr(0, begin) + value + (end == std::string::npos ? "" : row.substr(end));
}

// `row` without field `column`, from 0, and its comma.
inline std::string withoutField(const std::string& row, std::size_t column)
{
    std::size_t begin = 0;
    for (std::size_t c = 0; c < column; ++c)
        begin = row.find(',', begin) + 1;
    const std::size_t end = row.find(',', begin);
    return end == std::string::npos ? row.substr(0, begin == 0 ? 0 : begin - 1) : row.substr(0, begin) + row.substr(end + 1);
}
} // namespace orvik::fixtures

#endif

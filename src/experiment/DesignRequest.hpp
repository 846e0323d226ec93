#ifndef ORVIK_DESIGN_REQUEST_HPP
#define ORVIK_DESIGN_REQUEST_HPP

#include "experiment/Design.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace orvik
{
// What --range, --design and --design-seed ask for, each checked as it is
// given, and the design they make.
class DesignRequest
{
public:
    // Takes NAME=LO:HI, LO below HI within the parameter's range; an empty string or one line.
    std::string range(const std::string& text);
    // Takes lhs:N, sobol:N, morris:R or morris:R:P; an empty string or one line.
    std::string method(const std::string& text);
    // Takes the design's seed, 0 to 2^64 - 1; an empty string or one line.
    std::string seed(const std::string& text);
    // After the others: a method with factors, within the most points a
    // design may have. `option`, when given, receives the option a refusal is about.
    std::string check(std::string* option = nullptr) const;

    bool given() const { return methodGiven || !factors.empty(); }
    std::uint64_t points() const;
    // The design's points, their values as the runs use them; after check().
    // Refuses, as one line, a Morris step that the model cannot tell from
    // the point before it (a range narrower than its float's steps).
    std::string generate(Design& design) const;

private:
    std::vector<Design::Factor> factors;
    Design::Method kind = Design::Method::lhs;
    bool methodGiven = false;
    std::uint64_t size = 0;
    unsigned levels = 4;
    std::uint64_t seedValue = 0;
};
} // namespace orvik

#endif

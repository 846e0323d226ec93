// A design file as the experiment reads it. Whatever is taken is a design of
// its method's structure, and writing it gives a file that reads back as the
// same points.
#include "experiment/DesignFile.hpp"
#include "fuzz/FuzzCheck.hpp"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

using namespace orvik;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    Design design;
    design.size = 12345;
    if (const Problem problem = DesignFile::read(in, "d.csv", design))
    {
        FUZZ_CHECK(!problem.reason().empty() && problem.reason().find('\n') == std::string::npos);
        FUZZ_CHECK(design.size == 12345 && design.points.empty());
        return 0;
    }
    const std::uint64_t k = design.factors.size(), points = design.points.size();
    FUZZ_CHECK(k > 0 && points > 0 && points <= DesignFile::maxPoints);
    switch (design.method)
    {
    case Design::Method::lhs:
        FUZZ_CHECK(points == design.size);
        break;
    case Design::Method::sobol:
        FUZZ_CHECK(points == design.size * (k + 2));
        break;
    case Design::Method::morris:
        FUZZ_CHECK(points == design.size * (k + 1));
        break;
    }
    for (std::uint64_t p = 0; p < points; ++p)
        FUZZ_CHECK(design.points[p].cell == p && design.points[p].values.size() == k);
    std::ostringstream written;
    DesignFile::write(design, written);
    std::istringstream again(written.str());
    Design back;
    FUZZ_CHECK(!DesignFile::read(again, "d.csv", back));
    FUZZ_CHECK(back.method == design.method && back.size == design.size && back.points.size() == points);
    for (std::uint64_t p = 0; p < points; ++p)
        FUZZ_CHECK(back.points[p].role == design.points[p].role && back.points[p].row == design.points[p].row &&
                   back.points[p].values == design.points[p].values);
    return 0;
}

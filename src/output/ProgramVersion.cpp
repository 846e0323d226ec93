#include "output/ProgramVersion.hpp"

#ifndef TESSARY_VERSION
#define TESSARY_VERSION "unknown"
#endif

namespace orvik
{
const char* ProgramVersion::number()
{
    return TESSARY_VERSION;
}
} // namespace orvik

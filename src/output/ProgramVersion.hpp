#ifndef ORVIK_PROGRAM_VERSION_HPP
#define ORVIK_PROGRAM_VERSION_HPP

namespace orvik
{
// The programs' version, as --version prints it after the program's name:
// a summary records it beside the images, since other code can give other
// ticks, and a chart records it in its metadata.
class ProgramVersion
{
public:
    // "0.3.0"
    static const char* number();
};
} // namespace orvik

#endif

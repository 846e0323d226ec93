#ifndef ORVIK_IMAGE_SIZE_LIMIT_HPP
#define ORVIK_IMAGE_SIZE_LIMIT_HPP

#include <SFML/System/Vector2.hpp>

#include <optional>
#include <string>

namespace orvik
{
// One size rule for every image of both programs. The window program's
// graphics card refuses large textures while the program without a window
// would accept them, and an image's size decides how far a rock reaches and
// how large an ant is: both must see the same images. The rule also keeps a
// small file that declares a huge picture from being decoded at all.
class ImageSizeLimit
{
public:
    static constexpr unsigned maxSide = 8192;

    // The size a PNG or JPEG file declares in its header, read without
    // decoding the pixels; empty for other formats and unreadable files.
    static std::optional<sf::Vector2u> headerSize(const std::string& path);

    // False when the image at `path` is larger than maxSide on a side, after
    // a line on the graphics library's error output like its own load
    // failures. Decides from the header where the format allows, else decodes
    // the file. False at once, with the same kind of line, for anything but
    // a regular file (a FIFO, a device, a directory), which a load could wait
    // on for ever. Missing or unreadable files pass: their load fails anyway.
    static bool allows(const std::string& path);
};
} // namespace orvik

#endif

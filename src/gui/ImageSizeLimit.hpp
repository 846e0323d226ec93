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
//
// Sizes are read by stb_image's header reader (Debian's libstb), the same
// code SFML 2.5 loads every image with, so no file is ever decoded here. A
// file whose size stb_image cannot read (no image, an unknown format, a
// damaged header, or one stb_image refuses as too large) is one SFML cannot
// load either: it passes the rule and its load fails, with SFML's own line.
class ImageSizeLimit
{
public:
    static constexpr unsigned maxSide = 8192;

    // The size the image at `path` declares in its header, read without
    // decoding a pixel, in any format stb_image knows (PNG, JPEG, BMP, TGA,
    // GIF, PSD, HDR, PIC, PNM); empty when it cannot be read, and for
    // anything but a regular file, which is not opened.
    static std::optional<sf::Vector2u> headerSize(const std::string& path);

    // False when the image at `path` is larger than maxSide on a side, after
    // a line on the graphics library's error output like its own load
    // failures. False at once, with the same kind of line, for anything but
    // a regular file (a FIFO, a device, a directory), which a load could wait
    // on for ever. Missing files and files of unreadable size pass: their
    // load fails anyway.
    static bool allows(const std::string& path);
};
} // namespace orvik

#endif

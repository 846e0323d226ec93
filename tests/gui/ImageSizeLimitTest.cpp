#include "gui/ImageSizeLimit.hpp"
#include "gui/SharedImage.hpp"
#include "support/ScratchDirectory.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Err.hpp>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using namespace orvik;

namespace
{
namespace fs = std::filesystem;

class ImageSizeLimitFiles : public testing::Test
{
protected:
    void SetUp() override
    {
        dir = fixtures::freshScratchDirectory("tessary-images-");
        previousErrors = sf::err().rdbuf(errors.rdbuf());
    }
    void TearDown() override
    {
        sf::err().rdbuf(previousErrors);
        fs::remove_all(dir);
    }

    std::string image(unsigned width, unsigned height, const std::string& extension)
    {
        sf::Image picture;
        picture.create(width, height, sf::Color(10, 200, 30));
        const std::string path = (dir / (std::to_string(width) + "x" + std::to_string(height) + extension)).string();
        EXPECT_TRUE(picture.saveToFile(path)) << path;
        return path;
    }

    std::string file(const std::string& name, const std::vector<unsigned char>& bytes)
    {
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path;
    }

    fs::path dir;
    std::ostringstream errors;
    std::streambuf* previousErrors = nullptr;
};
} // namespace

TEST_F(ImageSizeLimitFiles, ImagesLargerThan8192OnASideFailToLoad)
{
    struct Case
    {
        unsigned width, height;
        const char* extension;
        bool allowed;
    };
    const Case cases[] = {
        {8192, 1, ".png", true}, {8193, 1, ".png", false}, {1, 8193, ".png", false}, {100, 50, ".jpg", true},
        {8193, 2, ".jpg", false}, {8192, 2, ".bmp", true},  {1, 8193, ".bmp", false}, {8193, 1, ".tga", false},
    };
    for (const Case& c : cases)
    {
        const std::string path = image(c.width, c.height, c.extension);
        SCOPED_TRACE(path);
        errors.str({});
        EXPECT_EQ(ImageSizeLimit::headerSize(path), sf::Vector2u(c.width, c.height));
        EXPECT_EQ(ImageSizeLimit::allows(path), c.allowed);

        // The shared images of ants, rocks, piles and the hill follow the rule.
        SharedImage shared;
        EXPECT_EQ(shared.load(path, false), c.allowed);
        EXPECT_EQ(shared.getSize(), c.allowed ? sf::Vector2u(c.width, c.height) : sf::Vector2u());
        const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        EXPECT_EQ(errors.str().find("Failed to load image \"" + path + "\". Reason: it is " + size) !=
                      std::string::npos,
                  !c.allowed)
            << errors.str();
    }
}

namespace
{
void putLittle(std::vector<unsigned char>& bytes, std::uint32_t value, int count)
{
    for (int i = 0; i < count; ++i)
        bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// A TGA of `width` x `height` 24-bit pixels, uncompressed (type 2) or run-length
// encoded (type 10), holding only the given pixel bytes after its header.
std::vector<unsigned char> tga(unsigned width, unsigned height, bool rle, const std::vector<unsigned char>& pixels)
{
    std::vector<unsigned char> bytes = {0, 0, static_cast<unsigned char>(rle ? 10 : 2), 0, 0, 0, 0, 0, 0, 0, 0, 0};
    putLittle(bytes, width, 2);
    putLittle(bytes, height, 2);
    bytes.push_back(24); // bits per pixel
    bytes.push_back(0);  // descriptor: rows from the bottom
    bytes.insert(bytes.end(), pixels.begin(), pixels.end());
    return bytes;
}

// A BMP of `width` x `height` 24-bit pixels (a width whose rows need no
// padding to 4 bytes), holding only the given pixel bytes after its two headers.
std::vector<unsigned char> bmp(unsigned width, unsigned height, const std::vector<unsigned char>& pixels)
{
    std::vector<unsigned char> bytes = {'B', 'M'};
    putLittle(bytes, static_cast<std::uint32_t>(54 + pixels.size()), 4);
    putLittle(bytes, 0, 4);  // reserved
    putLittle(bytes, 54, 4); // where the pixels start
    putLittle(bytes, 40, 4); // the information header's size
    putLittle(bytes, width, 4);
    putLittle(bytes, height, 4);
    putLittle(bytes, 1, 2);  // planes
    putLittle(bytes, 24, 2); // bits per pixel
    putLittle(bytes, 0, 4);  // no compression
    putLittle(bytes, static_cast<std::uint32_t>(pixels.size()), 4);
    for (int i = 0; i < 4; ++i)
        putLittle(bytes, 0, 4); // resolution and palette: none
    bytes.insert(bytes.end(), pixels.begin(), pixels.end());
    return bytes;
}

std::vector<unsigned char> bytesOf(const std::string& text)
{
    return {text.begin(), text.end()};
}
} // namespace

// A file of any format that stb_image knows is measured from its header: a few
// dozen bytes that declare 20000 x 20000 pixels, whatever their name, are
// refused without decoding the 1.6 GB they would expand to.
TEST_F(ImageSizeLimitFiles, EveryFormatIsMeasuredFromItsHeader)
{
    const std::vector<unsigned char> grey16(48, 0x80); // 4 x 4 pixels of 3 bytes
    struct Case
    {
        const char* name;
        std::vector<unsigned char> bytes;
        unsigned side;
        bool allowed;
    };
    const Case cases[] = {
        {"huge.tga", tga(20000, 20000, false, {1, 2, 3}), 20000, false},
        {"huge-rle.png", tga(20000, 20000, true, {0xFF, 1, 2, 3}), 20000, false},
        {"huge.bmp", bmp(20000, 20000, {1, 2, 3, 4}), 20000, false},
        {"huge.ppm", bytesOf("P6\n20000 20000\n255\n"), 20000, false},
        {"small.tga", tga(4, 4, false, grey16), 4, true},
        {"small-rle.png", tga(4, 4, true, {0x8F, 10, 200, 30}), 4, true},
        {"small.bmp", bmp(4, 4, grey16), 4, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = file(c.name, c.bytes);
        errors.str({});
        // Checked first: should the size come from a decode again, the huge
        // cases would take gigabytes before failing.
        ASSERT_EQ(ImageSizeLimit::headerSize(path), sf::Vector2u(c.side, c.side));
        EXPECT_EQ(ImageSizeLimit::allows(path), c.allowed);
        EXPECT_EQ(errors.str(), c.allowed ? ""
                                          : "Failed to load image \"" + path +
                                                "\". Reason: it is 20000x20000 pixels, larger than 8192 on a side\n");
        if (c.allowed)
        {
            // SFML reads what the header reader read.
            SharedImage shared;
            EXPECT_TRUE(shared.load(path, false));
            EXPECT_EQ(shared.getSize(), sf::Vector2u(4, 4));
        }
    }
}

TEST_F(ImageSizeLimitFiles, TheHeaderDecidesBeforeAnyPixelIsDecoded)
{
    // A PNG that declares 16000 x 16000 and holds nothing more: refused for
    // its size, not for its missing pixels.
    const std::string path = (dir / "huge.png").string();
    const unsigned char header[] = {0x89, 'P',  'N',  'G',  '\r', '\n', 0x1a, '\n', 0,    0,    0,    13,
                                    'I',  'H',  'D',  'R',  0,    0,    0x3e, 0x80, 0,    0,    0x3e, 0x80,
                                    8,    6,    0,    0,    0};
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(header), sizeof header);
    EXPECT_EQ(ImageSizeLimit::headerSize(path), sf::Vector2u(16000, 16000));
    EXPECT_FALSE(ImageSizeLimit::allows(path));
    EXPECT_EQ(errors.str(), "Failed to load image \"" + path +
                                "\". Reason: it is 16000x16000 pixels, larger than 8192 on a side\n");

    // A file whose size stb_image cannot read is left to the load, which
    // fails in SFML's copy of the same reader and says so: one missing, one
    // no image at all, and a PNG that declares more than stb_image takes
    // (20000 x 20000 RGBA, above its 1 GB limit).
    std::ofstream(dir / "text.png") << "not an image";
    const unsigned char tooLarge[] = {0x89, 'P',  'N',  'G',  '\r', '\n', 0x1a, '\n', 0,    0,    0,    13,
                                      'I',  'H',  'D',  'R',  0,    0,    0x4e, 0x20, 0,    0,    0x4e, 0x20,
                                      8,    6,    0,    0,    0};
    std::ofstream(dir / "too-large.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(tooLarge), sizeof tooLarge);
    for (const fs::path& other : {dir / "missing.png", dir / "text.png", dir / "too-large.png"})
    {
        SCOPED_TRACE(other);
        errors.str({});
        EXPECT_EQ(ImageSizeLimit::headerSize(other.string()), std::nullopt);
        EXPECT_TRUE(ImageSizeLimit::allows(other.string()));
        EXPECT_EQ(errors.str(), "");
        SharedImage shared;
        EXPECT_FALSE(shared.load(other.string(), false));
        EXPECT_NE(errors.str().find("Failed to load image \"" + other.string() + "\""), std::string::npos)
            << errors.str();
    }
}

// A path that is not a regular file fails at once: a FIFO would otherwise
// keep the load waiting for a writer that never comes, and a device such as
// /dev/zero never ends.
TEST_F(ImageSizeLimitFiles, OnlyRegularFilesAreLoaded)
{
    const std::string fifo = (dir / "ant.png").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, std::string("/dev/zero"), dir.string()})
    {
        errors.str("");
        EXPECT_FALSE(ImageSizeLimit::allows(path)) << path;
        EXPECT_EQ(errors.str(), "Failed to load image \"" + path + "\". Reason: not a regular file\n");
        EXPECT_EQ(ImageSizeLimit::headerSize(path), std::nullopt) << path;
        SharedImage shared;
        EXPECT_FALSE(shared.load(path, false)) << path;
    }
}

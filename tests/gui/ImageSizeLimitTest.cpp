#include "gui/ImageSizeLimit.hpp"
#include "gui/SharedImage.hpp"
#include "support/ScratchDirectory.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Err.hpp>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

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
        bool fromHeader; // PNG and JPEG declare their size up front
        bool allowed;
    };
    const Case cases[] = {
        {8192, 1, ".png", true, true},   {8193, 1, ".png", true, false}, {1, 8193, ".png", true, false},
        {100, 50, ".jpg", true, true},   {8193, 2, ".jpg", true, false}, {8192, 2, ".bmp", false, true},
        {8193, 1, ".tga", false, false},
    };
    for (const Case& c : cases)
    {
        const std::string path = image(c.width, c.height, c.extension);
        SCOPED_TRACE(path);
        errors.str({});
        const std::optional<sf::Vector2u> declared = ImageSizeLimit::headerSize(path);
        if (c.fromHeader)
            EXPECT_EQ(declared, sf::Vector2u(c.width, c.height));
        else
            EXPECT_EQ(declared, std::nullopt);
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

    // A file that is missing or no image at all is left to the load, which reports it.
    errors.str({});
    std::ofstream(dir / "text.png") << "not an image";
    for (const fs::path& other : {dir / "missing.png", dir / "text.png"})
    {
        EXPECT_EQ(ImageSizeLimit::headerSize(other.string()), std::nullopt);
        EXPECT_TRUE(ImageSizeLimit::allows(other.string()));
    }
    EXPECT_EQ(errors.str(), "");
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
        SharedImage shared;
        EXPECT_FALSE(shared.load(path, false)) << path;
    }
}

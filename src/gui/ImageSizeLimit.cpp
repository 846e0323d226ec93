#include "gui/ImageSizeLimit.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Err.hpp>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace orvik
{
namespace
{
std::uint32_t bigEndian(const unsigned char* bytes, int count)
{
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

// PNG: the signature, then the IHDR chunk with width and height.
std::optional<sf::Vector2u> pngSize(std::istream& file)
{
    std::array<unsigned char, 24> header{};
    if (!file.read(reinterpret_cast<char*>(header.data()), header.size()))
        return std::nullopt;
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(signature, signature + 8, header.begin()) || std::string(&header[12], &header[16]) != "IHDR")
        return std::nullopt;
    return sf::Vector2u(bigEndian(&header[16], 4), bigEndian(&header[20], 4));
}

// JPEG: walk the marker segments up to the first start-of-frame, which holds
// height and width.
std::optional<sf::Vector2u> jpegSize(std::istream& file)
{
    unsigned char start[2] = {};
    if (!file.read(reinterpret_cast<char*>(start), 2) || start[0] != 0xFF || start[1] != 0xD8)
        return std::nullopt;
    for (;;)
    {
        int marker = 0;
        do // a marker is 0xFF, possibly repeated as fill, then its code
            marker = file.get();
        while (marker == 0xFF);
        if (marker == std::istream::traits_type::eof())
            return std::nullopt;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue; // no length field
        if (marker == 0xD9 || marker == 0xDA)
            return std::nullopt; // end of image or start of scan: no frame header before it
        unsigned char length[2] = {};
        if (!file.read(reinterpret_cast<char*>(length), 2))
            return std::nullopt;
        const std::uint32_t segment = bigEndian(length, 2);
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame)
        {
            unsigned char fields[5] = {}; // precision, height, width
            if (!file.read(reinterpret_cast<char*>(fields), 5))
                return std::nullopt;
            return sf::Vector2u(bigEndian(&fields[3], 2), bigEndian(&fields[1], 2));
        }
        if (segment < 2 || !file.seekg(segment - 2, std::ios::cur))
            return std::nullopt;
    }
}
} // namespace

std::optional<sf::Vector2u> ImageSizeLimit::headerSize(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    if (const std::optional<sf::Vector2u> size = pngSize(file))
        return size;
    file.clear();
    file.seekg(0);
    return jpegSize(file);
}

bool ImageSizeLimit::allows(const std::string& path)
{
    // Opening a FIFO would wait for a writer, and a device may never end:
    // only regular files are images.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    {
        sf::err() << "Failed to load image \"" << path << "\". Reason: not a regular file" << std::endl;
        return false;
    }
    std::optional<sf::Vector2u> size = headerSize(path);
    if (!size && std::ifstream(path, std::ios::binary))
    {
        // Another format: decode it, quietly, as the real load will report any failure.
        std::streambuf* errors = sf::err().rdbuf(nullptr);
        sf::Image image;
        if (image.loadFromFile(path))
            size = image.getSize();
        sf::err().rdbuf(errors);
    }
    if (!size || (size->x <= maxSide && size->y <= maxSide))
        return true;
    sf::err() << "Failed to load image \"" << path << "\". Reason: it is " << size->x << "x" << size->y
              << " pixels, larger than " << maxSide << " on a side" << std::endl;
    return false;
}
} // namespace orvik

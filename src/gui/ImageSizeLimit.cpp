#include "gui/ImageSizeLimit.hpp"

#include <SFML/System/Err.hpp>

#include <stb_image.h>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace orvik
{
std::optional<sf::Vector2u> ImageSizeLimit::headerSize(const std::string& path)
{
    // Opening a FIFO would wait for a writer: only regular files are read.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file)
        return std::nullopt;
    int width = 0;
    int height = 0;
    int channels = 0;
    if (!stbi_info_from_file(file.get(), &width, &height, &channels) || width <= 0 || height <= 0)
        return std::nullopt;
    return sf::Vector2u(static_cast<unsigned>(width), static_cast<unsigned>(height));
}

bool ImageSizeLimit::allows(const std::string& path)
{
    // A device may never end and a FIFO waits for a writer: refused before
    // anything opens them, as a load of them would be.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    {
        sf::err() << "Failed to load image \"" << path << "\". Reason: not a regular file" << std::endl;
        return false;
    }
    const std::optional<sf::Vector2u> size = headerSize(path);
    if (!size || (size->x <= maxSide && size->y <= maxSide))
        return true;
    sf::err() << "Failed to load image \"" << path << "\". Reason: it is " << size->x << "x" << size->y
              << " pixels, larger than " << maxSide << " on a side" << std::endl;
    return false;
}
} // namespace orvik

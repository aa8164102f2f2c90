/*
 * Moves whole pictures between a Framebuffer and PNG files with libpng's simplified image API.
 * Both directions exchange the buffer's bytes directly, as its layout matches PNG_FORMAT_RGBA.
 */
#include "engine/display/png_file.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include <png.h>

#include "engine/base/log.h"

namespace engine {

bool WritePng(const std::string& path, const Framebuffer& picture) {
    if (picture.width() <= 0 || picture.height() <= 0) {
        Log::Error("Screenshot " + path + ": the picture is empty");
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width());
    image.height = static_cast<png_uint_32>(picture.height());
    image.format = PNG_FORMAT_RGBA;
    const std::string temporary = path + ".part";
    // The stride counts channels, four to a pixel, and being positive means the top row comes
    // first.
    if (!png_image_write_to_file(&image, temporary.c_str(), 0, picture.bytes(), picture.width() * 4,
                                 nullptr)) {
        Log::Error("Screenshot " + path + ": " + image.message);
        // The error_code overload keeps a failed removal from throwing; the write has failed
        // either way.
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        Log::Error("Screenshot " + path + ": " + error.message());
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

bool ReadPng(const std::string& path, Framebuffer& picture, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        error = image.message;
        return false;
    }
    // Set after the header is read, because that step fills in the file's own format; this asks
    // libpng to convert to RGBA.
    image.format = PNG_FORMAT_RGBA;
    // The buffer needs its final size before libpng fills it. A failure after this point has
    // already replaced the caller's previous picture.
    picture.Resize(static_cast<int>(image.width), static_cast<int>(image.height));
    if (!png_image_finish_read(&image, nullptr, picture.bytes(), picture.width() * 4, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

}  // namespace engine

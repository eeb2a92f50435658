// The one place stb_image is compiled: kept static so no other library sees its symbols.
#include "image_decoder.h"

#include <climits>
#include <cstdio>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace orv::res {
namespace {

DecodedImage Wrap(unsigned char* pixels, int width, int height, int channels) {
    DecodedImage image;
    if (!pixels) return image;
    image.pixels = {pixels, stbi_image_free};
    image.width = width;
    image.height = height;
    image.channels = channels;
    return image;
}

}  // namespace

DecodedImage DecodeImage(const std::uint8_t* bytes, std::size_t size) {
    if (!bytes || size == 0 || size > static_cast<std::size_t>(INT_MAX)) return {};
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels =
        stbi_load_from_memory(bytes, static_cast<int>(size), &width, &height, &channels, 0);
    return Wrap(pixels, width, height, channels);
}

DecodedImage DecodeImageFile(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return {};
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load_from_file(file, &width, &height, &channels, 0);
    std::fclose(file);
    return Wrap(pixels, width, height, channels);
}

}  // namespace orv::res

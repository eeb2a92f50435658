// 8-bit image decoding (stb_image), keeping the file's own channel count. The header is
// checked first, so an image over the limits or without pixels costs no pixel memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "orvResources/texture_service.h"

namespace orv::res {

struct DecodedImage {
    TexturePixels pixels;  // width * height * channels bytes, top row first
    int width = 0;
    int height = 0;
    int channels = 0;
    std::string refusal;  // why the header was refused before decoding; empty otherwise
    explicit operator bool() const { return pixels != nullptr; }
};

// A malloc'd buffer left over from a replaced image: a decode that asks for exactly its size
// on this thread takes it instead of fresh memory, so a reload touches no new pages.
class SpareBuffer {
public:
    // Keeps buffer (size bytes), releasing the one kept before.
    void Keep(TexturePixels buffer, std::size_t size);
    // The kept buffer when it has exactly size bytes (the caller owns it then); null otherwise.
    unsigned char* Take(std::size_t size);

private:
    TexturePixels buffer;
    std::size_t size = 0;
};

// Decodes an encoded image held in memory; empty on failure, with refusal set when the header
// broke the limits. spare may be null.
DecodedImage DecodeImage(const std::uint8_t* bytes, std::size_t size, const ImageLimits& limits,
                         SpareBuffer* spare);
// Same for the regular file at path on the disk, read whole into bytes (reused between calls);
// empty when it cannot be opened, is not a regular file, or cannot be decoded.
DecodedImage DecodeImageFile(const std::string& path, const ImageLimits& limits, SpareBuffer* spare,
                             std::vector<std::uint8_t>& bytes);

}  // namespace orv::res

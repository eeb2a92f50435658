// 8-bit image decoding (stb_image), keeping the file's own channel count.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orv::res {

struct DecodedImage {
    std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, nullptr};
    int width = 0;
    int height = 0;
    int channels = 0;
    explicit operator bool() const { return pixels != nullptr; }
};

// Decodes an encoded image held in memory; empty on failure.
DecodedImage DecodeImage(const std::uint8_t* bytes, std::size_t size);
// Decodes the image file at path on the disk; empty when it cannot be opened or decoded.
DecodedImage DecodeImageFile(const std::string& path);

}  // namespace orv::res

// The one place stb_image is compiled: kept static so no other library sees its symbols.
// Its allocations go through AllocateForDecoder, so a decode can reuse a replaced image's buffer.
#include "image_decoder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace orv::res {
void* AllocateForDecoder(std::size_t size);
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_MALLOC(size) orv::res::AllocateForDecoder(size)
#define STBI_REALLOC(pointer, size) std::realloc(pointer, size)
#define STBI_FREE(pointer) std::free(pointer)
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace orv::res {
namespace {

// Only a plain pointer: nothing here may need destroying while a loader still runs at exit.
thread_local SpareBuffer* tSpare = nullptr;

// Offers spare to the allocations of one decode on this thread.
class SpareScope {
public:
    explicit SpareScope(SpareBuffer* spare) { tSpare = spare; }
    ~SpareScope() { tSpare = nullptr; }
    SpareScope(const SpareScope&) = delete;
    SpareScope& operator=(const SpareScope&) = delete;
};

constexpr std::size_t kBmpHeaderBytes = 26;       // file header, header size, width, height
constexpr std::size_t kHeaderProbeBytes = 1 << 16;  // read before the rest of a file

std::uint32_t Le32(const unsigned char* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

bool IsBmp(const unsigned char* header, std::size_t size) {
    return size >= 2 && header[0] == 'B' && header[1] == 'M';
}

// stb takes abs() of a BMP's 32-bit height, undefined for INT_MIN: it must never see one.
bool BmpHeightIsIntMin(const unsigned char* header, std::size_t size) {
    if (size < kBmpHeaderBytes || !IsBmp(header, size)) return false;
    if (Le32(header + 14) == 12) return false;  // the old core header has 16-bit sizes
    return Le32(header + 22) == 0x80000000u;
}

// Why an image of this header may not be decoded; empty when it may.
std::string Refusal(int width, int height, int channels, const ImageLimits& limits) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    if (width <= 0 || height <= 0) return "image has no pixels (" + size + ")";
    const std::uint64_t bytes = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) *
                                static_cast<std::uint64_t>(channels > 0 ? channels : 4);
    if (width > limits.maxSide || height > limits.maxSide || bytes > limits.maxDecodedBytes) {
        return "image of " + size + " with " + std::to_string(channels) + " channels exceeds the limits (" +
               std::to_string(limits.maxSide) + " pixels a side, " + std::to_string(limits.maxDecodedBytes) +
               " bytes decoded)";
    }
    return {};
}

DecodedImage Wrap(unsigned char* pixels, int width, int height, int channels) {
    DecodedImage image;
    image.pixels.reset(pixels);
    if (!pixels || width <= 0 || height <= 0 || channels < 1 || channels > 4) {
        image.pixels.reset();
        return image;
    }
    image.width = width;
    image.height = height;
    image.channels = channels;
    return image;
}

// Why the header in bytes may not be decoded (empty when it may); ok is false when stb does not
// recognise the header.
std::string CheckHeader(const std::uint8_t* bytes, std::size_t size, const ImageLimits& limits, bool& ok) {
    ok = false;
    if (BmpHeightIsIntMin(bytes, size)) return "BMP height out of range";
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(bytes, static_cast<int>(size), &width, &height, &channels)) return {};
    ok = true;
    // A BMP stored top row first gives a negative height.
    if (IsBmp(bytes, size) && height < 0) height = -height;
    return Refusal(width, height, channels, limits);
}

// Reads bytes [from, bytes.size()) of fd; false when the file ends early or fails.
bool ReadRange(int fd, std::vector<std::uint8_t>& bytes, std::size_t from) {
    while (from < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + from, bytes.size() - from);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        from += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

void* AllocateForDecoder(std::size_t size) {
    if (tSpare) {
        if (unsigned char* reused = tSpare->Take(size)) return reused;
    }
    return std::malloc(size);
}

void SpareBuffer::Keep(TexturePixels kept, std::size_t keptSize) {
    buffer = std::move(kept);
    size = buffer ? keptSize : 0;
}

unsigned char* SpareBuffer::Take(std::size_t wanted) {
    if (!buffer || wanted != size) return nullptr;
    size = 0;
    return buffer.release();
}

DecodedImage DecodeImage(const std::uint8_t* bytes, std::size_t size, const ImageLimits& limits,
                         SpareBuffer* spare) {
    DecodedImage image;
    if (!bytes || size == 0 || size > static_cast<std::size_t>(INT_MAX)) return image;
    bool ok = false;
    image.refusal = CheckHeader(bytes, size, limits, ok);
    if (!ok || !image.refusal.empty()) return image;
    int width = 0, height = 0, channels = 0;
    SpareScope scope(spare);
    unsigned char* pixels = stbi_load_from_memory(bytes, static_cast<int>(size), &width, &height, &channels, 0);
    return Wrap(pixels, width, height, channels);
}

DecodedImage DecodeImageFile(const std::string& path, const ImageLimits& limits, SpareBuffer* spare,
                             std::vector<std::uint8_t>& bytes) {
    // Never blocks on a FIFO, never reads a device.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return {};
    struct stat info {};
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
                         info.st_size <= static_cast<off_t>(INT_MAX);
    const std::size_t fileSize = regular ? static_cast<std::size_t>(info.st_size) : 0;
    DecodedImage refused;
    bool complete = false;  // every byte of the file is in bytes
    if (regular) {
        // The header is checked on the first bytes, so a refused file is never read whole.
        bytes.resize(std::min(fileSize, kHeaderProbeBytes));
        complete = ReadRange(fd, bytes, 0);
        bool recognised = false;
        if (complete && fileSize > bytes.size())
            refused.refusal = CheckHeader(bytes.data(), bytes.size(), limits, recognised);
        if (complete && refused.refusal.empty()) {
            const std::size_t probed = bytes.size();
            bytes.resize(fileSize);
            complete = ReadRange(fd, bytes, probed);
        }
    }
    ::close(fd);
    if (!complete || !refused.refusal.empty()) return refused;
    return DecodeImage(bytes.data(), bytes.size(), limits, spare);
}

}  // namespace orv::res

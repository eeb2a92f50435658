// The texture service: images decoded with stb_image and cached in memory by key,
// filled from files, memory or whole folders (also on background threads).
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "orvResources/texture_data.h"

namespace orv::res {
struct DecodedImage;
class SpareBuffer;
}

class ITextureService {
public:
    virtual ~ITextureService() = default;
    // Always the empty record; kept for the interface's layout.
    virtual TextureRawData LoadTextureRaw(const std::string& name) = 0;
    // Releases a buffer returned by GetRawByName; null is allowed.
    virtual void FreeRawData(unsigned char* data) = 0;
    // A new copy of the cached pixels (give it back to FreeRawData), or the empty record.
    virtual TextureRawData GetRawByName(const std::string& name) = 0;
    // Loads every supported image below folder (disk, else archives), priority stems first.
    virtual void InitFromDirectory(const std::string& folder, const std::vector<std::string>& priority) = 0;
    // Same load on a background thread; IsReady turns true when the last running one ends.
    virtual void InitFromDirectoryAsync(const std::string& folder,
                                        const std::vector<std::string>& priority) = 0;
    // Whether the cache holds key.
    virtual bool HasTexture(const std::string& key) const = 0;
    // Same as HasTexture.
    virtual bool IsTextureReady(const std::string& key) const = 0;
    // Decodes a file on the disk (never the archives) under key; false on any failure.
    virtual bool LoadTextureFromFile(const std::string& path, const std::string& key) = 0;
    // Decodes an encoded image held in bytes under key; false (and logged) on failure.
    virtual bool LoadTextureFromMemory(const std::vector<std::uint8_t>& bytes, const std::string& key) = 0;
    // True once the last running background directory load has ended; false before any.
    virtual bool IsReady() const = 0;
};

// Frees pixels that the decoder allocated with malloc.
struct TexturePixelsFree {
    void operator()(unsigned char* pixels) const noexcept { std::free(pixels); }
};
// The decoder's own pixel buffer, kept by the cache without a copy.
using TexturePixels = std::unique_ptr<unsigned char[], TexturePixelsFree>;

// One cached image: width * height * channels bytes, rows packed, bottom row first.
struct TextureEntry {
    TexturePixels pixels;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t channels = 0;
    // Number of bytes pixels holds.
    std::size_t ByteSize() const;
};

// Images larger than this are refused on their header, before any pixel memory is spent.
struct ImageLimits {
    std::int32_t maxSide = 16384;                   // pixels on either side
    std::uint64_t maxDecodedBytes = 512ull << 20;  // width * height * channels
};

// Exchanges row i with row height-1-i for the top half; a null or empty image is left alone.
void FlipTextureVertically(unsigned char* pixels, int width, int height, int channels);

class TextureServiceImpl : public ITextureService {
public:
    TextureServiceImpl();
    // Tells running directory loads to stop after their current file and joins them.
    ~TextureServiceImpl() override;
    TextureServiceImpl(const TextureServiceImpl&) = delete;
    TextureServiceImpl& operator=(const TextureServiceImpl&) = delete;

    TextureRawData LoadTextureRaw(const std::string& name) override;
    void FreeRawData(unsigned char* data) override;
    TextureRawData GetRawByName(const std::string& name) override;
    void InitFromDirectory(const std::string& folder, const std::vector<std::string>& priority) override;
    void InitFromDirectoryAsync(const std::string& folder, const std::vector<std::string>& priority) override;
    bool HasTexture(const std::string& key) const override;
    bool IsTextureReady(const std::string& key) const override;
    bool LoadTextureFromFile(const std::string& path, const std::string& key) override;
    bool LoadTextureFromMemory(const std::vector<std::uint8_t>& bytes, const std::string& key) override;
    bool IsReady() const override;

    // Reads path from the archives, else the disk, and caches it under key; logs a failure.
    void LoadAndCacheTexture(const std::string& path, const std::string& key);
    // Limits for every later decode, from any thread.
    void SetImageLimits(const ImageLimits& limits);
    // The limits in force.
    ImageLimits GetImageLimits() const;

private:
    static bool IsSupportedImage(const std::string& extension);
    static std::string ExtractNameWithoutExtension(const std::string& path);
    // Supported images below folder; stops early (partial list) once the service is stopping.
    std::vector<std::string> CollectImageFiles(const std::string& folder) const;
    void RunAsyncLoad(const std::string& folder, const std::vector<std::string>& priority);
    // Loads path (archives, else disk) under key, offering spare to the decoder and reading
    // into bytes (reused between calls); logs a failure.
    void LoadWithSpare(const std::string& path, const std::string& key, orv::res::SpareBuffer* spare,
                       std::vector<std::uint8_t>& bytes);
    // Flips a decoded image in place and caches its buffer under key; the buffer it replaces
    // goes to spare (or is freed). False when nothing was decoded.
    bool StoreDecoded(const std::string& key, orv::res::DecodedImage& image, orv::res::SpareBuffer* spare);

    std::unordered_map<std::string, TextureEntry> cache;
    mutable std::mutex cacheMutex;
    std::atomic<std::int32_t> maxSide{ImageLimits{}.maxSide};
    std::atomic<std::uint64_t> maxDecodedBytes{ImageLimits{}.maxDecodedBytes};

    // Background loads: every thread is kept and joined; ready turns true when none is left.
    std::vector<std::thread> loaderThreads;
    std::mutex loaderMutex;  // guards loaderThreads, pendingLoads and the writes of ready
    int pendingLoads = 0;
    std::atomic<bool> ready{false};
    std::atomic<bool> stopping{false};
};

// The texture service: decodes images outside the lock straight into the buffer the cache
// keeps, and runs directory loads on background threads that are always joined.
#include "orvResources/texture_service.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iterator>
#include <string_view>
#include <unordered_set>

#include "image_decoder.h"
#include "orvCore/logger.h"
#include "orvCore/virtual_file_system.h"
#include "orvLua/unwind.h"
#include "resource_paths.h"

namespace {

// Turns encoded images from disk, the virtual file system or memory into raw pixels cached under a
// key. Each load decodes without holding cacheMutex and ends in StoreDecoded, which flips the rows
// and swaps the entry in under that lock. A directory load collects the files, moves priority
// names to the front and reuses buffers from image to image; its asynchronous form runs on threads
// counted by pendingLoads under loaderMutex. Destruction raises stopping, which the directory
// loops poll, and then joins the threads.
constexpr const char* kSourceFile = "orvTextureServiceImpl";

void LogError(const std::string& message, int line) {
    LOG.Error(message, 0, kSourceFile, line);
}

std::size_t ByteCount(int width, int height, int channels) {
    // Each factor is widened before multiplying, so 40000 x 40000 x 4 = 6400000000 does not
    // overflow a 32-bit int.
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
           static_cast<std::size_t>(channels);
}

// Logs why an image was refused on its header; source names the file or the key.
void LogRefusal(const orv::res::DecodedImage& image, const std::string& source) {
    if (!image.refusal.empty())
        LogError("[TextureService] Not decoded: " + source + ": " + image.refusal, __LINE__);
}

}  // namespace

void FlipTextureVertically(unsigned char* pixels, int width, int height, int channels) {
    if (!pixels || width <= 0 || height <= 1 || channels <= 0) return;
    const std::size_t rowSize = ByteCount(width, 1, channels);
    // Rows are exchanged in place from the outside in. With height 5, rows 0 and 4 swap, then 1
    // and 3, and row 2 stays where it is.
    for (int i = 0; i < height / 2; ++i) {
        unsigned char* top = pixels + rowSize * static_cast<std::size_t>(i);
        unsigned char* bottom = pixels + rowSize * static_cast<std::size_t>(height - 1 - i);
        std::swap_ranges(top, top + rowSize, bottom);
    }
}

std::size_t TextureEntry::ByteSize() const {
    return ByteCount(width, height, channels);
}

TextureServiceImpl::TextureServiceImpl() {
    cache.max_load_factor(1.0f);
}

TextureServiceImpl::~TextureServiceImpl() {
    // Must come before the joins: the loaders see it at their next file and leave early, though an
    // image already being decoded is finished first.
    stopping.store(true);
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(loaderMutex);
        // The threads are moved out so that they can be joined without loaderMutex. RunAsyncLoad
        // takes that mutex at its end, so joining while holding it would deadlock.
        threads.swap(loaderThreads);
    }
    for (std::thread& thread : threads) {
        if (thread.joinable()) thread.join();
    }
}

TextureRawData TextureServiceImpl::LoadTextureRaw(const std::string&) {
    return {};
}

// Counterpart of the new[] in GetRawByName; the buffer must come from there.
void TextureServiceImpl::FreeRawData(unsigned char* data) {
    delete[] data;
}

// Returns a copy that the caller owns and gives back through FreeRawData. A pointer into the cache
// would dangle once StoreDecoded replaced the entry and the old pixels were released. An unknown
// name gives an empty result.
TextureRawData TextureServiceImpl::GetRawByName(const std::string& name) {
    std::lock_guard<std::mutex> lock(cacheMutex);
    const auto it = cache.find(name);
    if (it == cache.end()) return {};
    const TextureEntry& entry = it->second;
    TextureRawData raw;
    raw.data = new unsigned char[entry.ByteSize()];
    std::memcpy(raw.data, entry.pixels.get(), entry.ByteSize());
    raw.width = entry.width;
    raw.height = entry.height;
    raw.channels = entry.channels;
    return raw;
}

// Expects the extension with its dot, as ExtensionOf returns it, and ignores ASCII case: ".PNG" is
// accepted, "png" is not.
bool TextureServiceImpl::IsSupportedImage(const std::string& extension) {
    // A constant array, not a static object: a loader may still run while statics are destroyed.
    constexpr std::string_view kSupported[] = {".png", ".jpg", ".jpeg", ".bmp"};
    const std::string lower = orv::res::ToLowerAscii(extension);
    return std::find(std::begin(kSupported), std::end(kSupported), lower) != std::end(kSupported);
}

std::string TextureServiceImpl::ExtractNameWithoutExtension(const std::string& path) {
    return orv::res::StemOf(path);
}

// A folder that exists on disk is used alone; g_VFS is listed only when there is no such
// directory. The result is unsorted, and it is cut short when stopping is raised.
std::vector<std::string> TextureServiceImpl::CollectImageFiles(const std::string& folder) const {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    if (fs::is_directory(folder)) {  // false when missing; raises when it cannot be read
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
            if (stopping.load()) break;  // a walk over a huge folder must not hold up destruction
            const std::string path = entry.path().string();
            if (entry.is_regular_file() && IsSupportedImage(orv::res::ExtensionOf(path))) {
                files.push_back(path);
            }
        }
        return files;
    }
    // Archive keys are stored normalised ("content/textures/a.png" for
    // "../content/textures/a.png"), and the folder is a whole component of each.
    std::string prefix = VirtualFileSystem::NormalizePath(folder);
    // The closing slash keeps a sibling such as "content/textures_old/a.png" out of a listing for
    // "content/textures".
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    for (const std::string& name : g_VFS.ListFiles(prefix)) {
        if (stopping.load()) break;
        if (IsSupportedImage(orv::res::ExtensionOf(name))) files.push_back(name);
    }
    return files;
}

// Runs on the calling thread. With files a.png, b.png, c.png and priority {"c"} the load order is
// c, a, b. The key is the bare stem, so x/wood.png and y/wood.jpg share the key "wood" and the one
// loaded later replaces the other.
void TextureServiceImpl::InitFromDirectory(const std::string& folder,
                                           const std::vector<std::string>& priority) {
    const std::unordered_set<std::string> prioritySet(priority.begin(), priority.end());
    std::vector<std::string> files = CollectImageFiles(folder);
    // Priority stems first, each group in the order found.
    std::stable_partition(files.begin(), files.end(), [&](const std::string& file) {
        return prioritySet.count(ExtractNameWithoutExtension(file)) != 0;
    });
    orv::res::SpareBuffer spare;      // a replaced image's buffer serves the next decode of its size
    std::vector<std::uint8_t> bytes;  // encoded bytes, one buffer for the whole folder
    for (const std::string& file : files) {
        if (stopping.load()) return;  // the service is being destroyed
        LoadWithSpare(file, ExtractNameWithoutExtension(file), &spare, bytes);
    }
}

// Body of each loader thread. Standard exceptions are logged here because one that left the thread
// function would end the process through std::terminate. A load that failed this way still counts
// itself out below, so it does not hold ready back.
void TextureServiceImpl::RunAsyncLoad(const std::string& folder, const std::vector<std::string>& priority) {
    try {
        InitFromDirectory(folder, priority);
    } catch (const std::exception& e) {
        LogError(std::string("[TextureService] Directory load failed: ") + e.what(), __LINE__);
    } catch (...) {
        if (orvlua::IsLuaUnwind()) throw;
        LogError("[TextureService] Directory load failed: unknown exception", __LINE__);
    }
    std::lock_guard<std::mutex> lock(loaderMutex);
    // Only the last load still running sets ready: with two under way, the first to finish takes
    // the count from 2 to 1 and changes nothing else.
    if (--pendingLoads == 0) ready.store(true);
}

void TextureServiceImpl::InitFromDirectoryAsync(const std::string& folder,
                                                const std::vector<std::string>& priority) {
    // The new thread cannot finish before the count is raised: it needs loaderMutex to lower it.
    std::lock_guard<std::mutex> lock(loaderMutex);
    // While a load is pending, finished threads simply stay in the vector until a later call finds
    // the count at zero or the destructor joins them.
    if (pendingLoads == 0) {
        // Every earlier loader has counted itself out under this lock and only returns now.
        for (std::thread& finished : loaderThreads) finished.join();
        loaderThreads.clear();
    }
    // folder and priority are copied into the thread because the caller's strings may be gone
    // before it reads them; this is captured as a pointer, which is why the destructor has to
    // join.
    loaderThreads.emplace_back([this, folder, priority] { RunAsyncLoad(folder, priority); });
    // Raised only after the thread exists: if its creation throws, the count and ready keep their
    // earlier values.
    ++pendingLoads;
    ready.store(false);
}

bool TextureServiceImpl::HasTexture(const std::string& key) const {
    std::lock_guard<std::mutex> lock(cacheMutex);
    return cache.count(key) != 0;
}

bool TextureServiceImpl::IsTextureReady(const std::string& key) const {
    return HasTexture(key);
}

bool TextureServiceImpl::IsReady() const {
    return ready.load();
}

// Affects loads that start afterwards; each load reads the limits once, before it decodes.
void TextureServiceImpl::SetImageLimits(const ImageLimits& limits) {
    maxSide.store(limits.maxSide);
    maxDecodedBytes.store(limits.maxDecodedBytes);
}

ImageLimits TextureServiceImpl::GetImageLimits() const {
    return {maxSide.load(), maxDecodedBytes.load()};
}

// Common last step of the load methods. On success it takes the pixels out of image; on failure it
// leaves image and cache alone, so the caller can still log the refusal. spare may be null when no
// buffer is to be reused.
bool TextureServiceImpl::StoreDecoded(const std::string& key, orv::res::DecodedImage& image,
                                      orv::res::SpareBuffer* spare) {
    if (!image) return false;
    FlipTextureVertically(image.pixels.get(), image.width, image.height, image.channels);
    TextureEntry entry;
    entry.pixels = std::move(image.pixels);
    entry.width = image.width;
    entry.height = image.height;
    entry.channels = image.channels;
    {
        std::lock_guard<std::mutex> lock(cacheMutex);
        // For a new key, cache[key] first creates an empty entry, so the swap leaves entry without
        // pixels and nothing goes to spare.
        std::swap(cache[key], entry);
    }
    // entry now holds the replaced image (if any): released outside the lock, or kept for reuse.
    const std::size_t replacedSize = entry.ByteSize();
    if (spare && entry.pixels) spare->Keep(std::move(entry.pixels), replacedSize);
    return true;
}

void TextureServiceImpl::LoadAndCacheTexture(const std::string& path, const std::string& key) {
    std::vector<std::uint8_t> bytes;
    LoadWithSpare(path, key, nullptr, bytes);
}

// bytes is scratch space that the caller may pass again for the next file. The outcome is not
// returned: a failure shows only in the log, and any image already under the key stays.
void TextureServiceImpl::LoadWithSpare(const std::string& path, const std::string& key,
                                       orv::res::SpareBuffer* spare, std::vector<std::uint8_t>& bytes) {
    const ImageLimits limits = GetImageLimits();
    // g_VFS is asked first; if the read fails or yields no bytes, DecodeImageFile tries the path
    // itself.
    orv::res::DecodedImage image = g_VFS.ReadFile(path, bytes) && !bytes.empty()
                                       ? orv::res::DecodeImage(bytes.data(), bytes.size(), limits, spare)
                                       : orv::res::DecodeImageFile(path, limits, spare, bytes);
    if (StoreDecoded(key, image, spare)) return;
    LogRefusal(image, path);
    LogError("[TextureService] Failed to load: " + path, __LINE__);
}

// Goes straight to DecodeImageFile without asking g_VFS. Only a refusal is logged here; other
// failures reach the caller as false.
bool TextureServiceImpl::LoadTextureFromFile(const std::string& path, const std::string& key) {
    std::vector<std::uint8_t> bytes;
    orv::res::DecodedImage image = orv::res::DecodeImageFile(path, GetImageLimits(), nullptr, bytes);
    if (StoreDecoded(key, image, nullptr)) return true;
    LogRefusal(image, path);
    return false;
}

bool TextureServiceImpl::LoadTextureFromMemory(const std::vector<std::uint8_t>& bytes,
                                               const std::string& key) {
    // data() of an empty vector may be null, so the decoder is not called for it.
    if (bytes.empty()) {
        LogError("[TextureService] Empty buffer for key: " + key, __LINE__);
        return false;
    }
    orv::res::DecodedImage image =
        orv::res::DecodeImage(bytes.data(), bytes.size(), GetImageLimits(), nullptr);
    if (StoreDecoded(key, image, nullptr)) return true;
    LogRefusal(image, "key " + key);
    LogError("[TextureService] Failed to decode from memory, key: " + key, __LINE__);
    return false;
}

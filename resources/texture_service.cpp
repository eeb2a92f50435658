// The texture service: decodes images outside the lock, caches one flipped copy per
// key, and runs directory loads on background threads that are always joined.
#include "orvResources/texture_service.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <filesystem>
#include <unordered_set>

#include "image_decoder.h"
#include "orvCore/logger.h"
#include "orvCore/virtual_file_system.h"
#include "resource_paths.h"

namespace {

constexpr const char* kSourceFile = "orvTextureServiceImpl";

void LogError(const std::string& message, int line) {
    LOG.Error(message, 0, kSourceFile, line);
}

std::size_t ByteCount(int width, int height, int channels) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
           static_cast<std::size_t>(channels);
}

}  // namespace

void FlipTextureVertically(unsigned char* pixels, int width, int height, int channels) {
    if (!pixels || width <= 0 || height <= 1 || channels <= 0) return;
    const std::size_t rowSize = ByteCount(width, 1, channels);
    std::vector<unsigned char> row(rowSize);
    for (int i = 0; i < height / 2; ++i) {
        unsigned char* top = pixels + rowSize * static_cast<std::size_t>(i);
        unsigned char* bottom = pixels + rowSize * static_cast<std::size_t>(height - 1 - i);
        std::memcpy(row.data(), top, rowSize);
        std::memcpy(top, bottom, rowSize);
        std::memcpy(bottom, row.data(), rowSize);
    }
}

TextureServiceImpl::TextureServiceImpl() {
    cache.max_load_factor(1.0f);
}

TextureServiceImpl::~TextureServiceImpl() {
    stopping.store(true);
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(loaderMutex);
        threads.swap(loaderThreads);
    }
    for (std::thread& thread : threads) {
        if (thread.joinable()) thread.join();
    }
}

TextureRawData TextureServiceImpl::LoadTextureRaw(const std::string&) {
    return {};
}

void TextureServiceImpl::FreeRawData(unsigned char* data) {
    delete[] data;
}

TextureRawData TextureServiceImpl::GetRawByName(const std::string& name) {
    std::lock_guard<std::mutex> lock(cacheMutex);
    const auto it = cache.find(name);
    if (it == cache.end()) return {};
    const TextureEntry& entry = it->second;
    TextureRawData raw;
    raw.data = new unsigned char[entry.pixels.size()];
    std::memcpy(raw.data, entry.pixels.data(), entry.pixels.size());
    raw.width = entry.width;
    raw.height = entry.height;
    raw.channels = entry.channels;
    return raw;
}

bool TextureServiceImpl::IsSupportedImage(const std::string& extension) {
    static const std::unordered_set<std::string> kSupported{".png", ".jpg", ".jpeg", ".bmp"};
    return kSupported.count(orv::res::ToLowerAscii(extension)) != 0;
}

std::string TextureServiceImpl::ExtractNameWithoutExtension(const std::string& path) {
    return orv::res::StemOf(path);
}

std::vector<std::string> TextureServiceImpl::CollectImageFiles(const std::string& folder) const {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    if (fs::exists(folder) && fs::is_directory(folder)) {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
            const std::string path = entry.path().string();
            if (entry.is_regular_file() && IsSupportedImage(orv::res::ExtensionOf(path))) {
                files.push_back(path);
            }
        }
        return files;
    }
    for (const std::string& name : g_VFS.ListFiles(folder)) {
        if (IsSupportedImage(orv::res::ExtensionOf(name))) files.push_back(name);
    }
    return files;
}

void TextureServiceImpl::InitFromDirectory(const std::string& folder,
                                           const std::vector<std::string>& priority) {
    const std::unordered_set<std::string> prioritySet(priority.begin(), priority.end());
    std::vector<std::string> files = CollectImageFiles(folder);
    std::stable_sort(files.begin(), files.end(), [&](const std::string& a, const std::string& b) {
        return prioritySet.count(ExtractNameWithoutExtension(a)) != 0 &&
               prioritySet.count(ExtractNameWithoutExtension(b)) == 0;
    });
    for (const std::string& file : files) {
        if (stopping.load()) return;  // the service is being destroyed
        LoadAndCacheTexture(file, ExtractNameWithoutExtension(file));
    }
}

void TextureServiceImpl::RunAsyncLoad(const std::string& folder, const std::vector<std::string>& priority) {
    try {
        InitFromDirectory(folder, priority);
    } catch (const std::exception& e) {
        LogError(std::string("[TextureService] Directory load failed: ") + e.what(), __LINE__);
    } catch (...) {
        LogError("[TextureService] Directory load failed: unknown exception", __LINE__);
    }
    std::lock_guard<std::mutex> lock(loaderMutex);
    if (--pendingLoads == 0) ready.store(true);
}

void TextureServiceImpl::InitFromDirectoryAsync(const std::string& folder,
                                                const std::vector<std::string>& priority) {
    // The new thread cannot finish before the count is raised: it needs loaderMutex to lower it.
    std::lock_guard<std::mutex> lock(loaderMutex);
    if (pendingLoads == 0) {
        // Every earlier loader has counted itself out under this lock and only returns now.
        for (std::thread& finished : loaderThreads) finished.join();
        loaderThreads.clear();
    }
    loaderThreads.emplace_back([this, folder, priority] { RunAsyncLoad(folder, priority); });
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

bool TextureServiceImpl::StoreDecoded(const std::string& key, orv::res::DecodedImage& image) {
    if (!image) return false;
    // Copying the rows bottom first flips the image in the same pass as the copy.
    const std::size_t rowSize = ByteCount(image.width, 1, image.channels);
    TextureEntry entry;
    entry.pixels.reserve(rowSize * static_cast<std::size_t>(image.height));
    for (int row = image.height - 1; row >= 0; --row) {
        const unsigned char* begin = image.pixels.get() + rowSize * static_cast<std::size_t>(row);
        entry.pixels.insert(entry.pixels.end(), begin, begin + rowSize);
    }
    entry.width = image.width;
    entry.height = image.height;
    entry.channels = image.channels;
    image.pixels.reset();  // the decoder's buffer goes before the lock is taken
    std::lock_guard<std::mutex> lock(cacheMutex);
    cache.insert_or_assign(key, std::move(entry));
    return true;
}

void TextureServiceImpl::LoadAndCacheTexture(const std::string& path, const std::string& key) {
    std::vector<std::uint8_t> bytes;
    orv::res::DecodedImage image = g_VFS.ReadFile(path, bytes) && !bytes.empty()
                                       ? orv::res::DecodeImage(bytes.data(), bytes.size())
                                       : orv::res::DecodeImageFile(path);
    if (!StoreDecoded(key, image)) LogError("[TextureService] Failed to load: " + path, __LINE__);
}

bool TextureServiceImpl::LoadTextureFromFile(const std::string& path, const std::string& key) {
    orv::res::DecodedImage image = orv::res::DecodeImageFile(path);
    return StoreDecoded(key, image);
}

bool TextureServiceImpl::LoadTextureFromMemory(const std::vector<std::uint8_t>& bytes,
                                               const std::string& key) {
    if (bytes.empty()) {
        LogError("[TextureService] Empty buffer for key: " + key, __LINE__);
        return false;
    }
    orv::res::DecodedImage image = orv::res::DecodeImage(bytes.data(), bytes.size());
    if (StoreDecoded(key, image)) return true;
    LogError("[TextureService] Failed to decode from memory, key: " + key, __LINE__);
    return false;
}

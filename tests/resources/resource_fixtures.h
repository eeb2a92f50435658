// Fixtures shared by the resource tests: temporary folders, generated images, archives
// mounted in the virtual file system, and a look at what the logger received.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "orvCore/logger.h"
#include "orvCore/virtual_file_system.h"
#include "scratch_folder.h"
#include "tools/archive_writer.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace orv::test {

namespace fs = std::filesystem;

// A fresh folder per test, removed with everything in it afterwards.
class TempDir : public ScratchFolder {
public:
    // The folder's path as text.
    std::string str() const { return path().string(); }
};

inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void WriteText(const std::string& path, const std::string& text) {
    WriteBytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

// Pixel byte at (x, y, channel) of the generated images: every row and channel differs.
inline unsigned char PixelByte(int x, int y, int c) {
    return static_cast<unsigned char>(y * 40 + x * 7 + c);
}

// The raw top-row-first pixels written into a generated image.
inline std::vector<unsigned char> MakePixels(int width, int height, int channels) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width * height * channels));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c) pixels[(y * width + x) * channels + c] = PixelByte(x, y, c);
    return pixels;
}

// A PNG of the generated pixels.
inline std::vector<std::uint8_t> MakePng(int width, int height, int channels) {
    const std::vector<unsigned char> pixels = MakePixels(width, height, channels);
    std::vector<std::uint8_t> png;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* out = static_cast<std::vector<std::uint8_t>*>(context);
            out->insert(out->end(), static_cast<std::uint8_t*>(data),
                        static_cast<std::uint8_t*>(data) + size);
        },
        &png, width, height, channels, pixels.data(), width * channels);
    return png;
}

// Mounts an archive built from files for the life of the object.
class MountedArchive {
public:
    MountedArchive(const TempDir& dir, const std::vector<orv::tools::ArchiveFile>& files) {
        const std::string path = dir / "fixture.orvdata";
        orv::tools::WriteFileAtomically(path, orv::tools::BuildArchive(files));
        EXPECT_TRUE(g_VFS.Mount(path));
    }
    ~MountedArchive() { g_VFS.UnmountAll(); }
    MountedArchive(const MountedArchive&) = delete;
    MountedArchive& operator=(const MountedArchive&) = delete;
};

inline orv::tools::ArchiveFile ArchiveText(const std::string& path, const std::string& text) {
    return {path, std::vector<std::uint8_t>(text.begin(), text.end())};
}

// The descriptions of every error-level log entry since the last ClearLogs.
inline std::vector<std::string> LoggedErrors() {
    std::vector<std::string> errors;
    for (const auto& entry : LOG.GetLogs()) {
        if (entry.level != LogLevel::ERROR) continue;
        const auto at = entry.message.find("Description: ");
        errors.push_back(at == std::string::npos ? entry.message : entry.message.substr(at + 13));
    }
    return errors;
}

// Whether some error entry's description begins with text.
inline bool LoggedError(const std::string& text) {
    for (const std::string& error : LoggedErrors()) {
        if (error.rfind(text, 0) == 0) return true;
    }
    return false;
}

// Polls condition for up to timeout; true as soon as it holds.
inline bool WaitFor(const std::function<bool()>& condition,
                    std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return condition();
}

}  // namespace orv::test

// Decoded pixels handed between libraries, and the host's two texture interfaces:
// the provider that decodes images by name and the loader that uploads them.
#pragma once

#include <cstdint>
#include <string>

// Packed 8-bit pixels, rows one after another; empty (null, zeros) on failure.
// The buffer belongs to its producer until handed back to that producer's release call.
struct TextureRawData {
    unsigned char* data = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t channels = 0;
};

// Upload side, implemented by whoever owns the graphics context.
class ITextureLoader {
public:
    ITextureLoader() = default;
    ITextureLoader(const ITextureLoader&) = default;
    ITextureLoader& operator=(const ITextureLoader&) = default;
    virtual ~ITextureLoader() = default;
    // Creates a GPU texture from packed 8-bit pixels and returns its handle.
    virtual std::uint32_t UploadTexture(const unsigned char* pixels, int width, int height, int channels) = 0;
};

// Source of decoded pixels behind the texture bridge, supplied by the host.
class ITextureProvider {
public:
    virtual ~ITextureProvider() = default;
    // The named image's pixels; the caller gives a non-null buffer back to ReleaseRaw.
    virtual TextureRawData FetchRaw(const std::string& name) = 0;
    // Takes back a buffer returned by FetchRaw.
    virtual void ReleaseRaw(unsigned char* data) = 0;
};

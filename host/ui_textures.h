// The host's UI textures: the pixel provider over the texture service and the loader that
// uploads to OpenGL (or, headless, only numbers the uploads), installed for the host's life.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "orvResources/texture_data.h"

class ITextureService;

// The UI texture folder of a deployed program, seen from its bin/ folder.
inline constexpr const char* kUITextureFolder = "../content/textures";

// Pixels from the texture service by key. The service keys every image by its file stem
// ("../content/textures/icons/play.png" is "play"), so the texture list names stems; a key
// it does not hold that names an image file on the disk (the content browser's icons) is
// decoded under that path first.
class ServiceTextureProvider : public ITextureProvider {
public:
    explicit ServiceTextureProvider(ITextureService& service) : service(service) {}
    // Decodes every image below folder into the service: the disk folder, else the archives'
    // files below it. A folder in neither adds nothing.
    void Fill(const std::string& folder);
    TextureRawData FetchRaw(const std::string& name) override;
    void ReleaseRaw(unsigned char* data) override;

private:
    ITextureService& service;
};

// With GL, one OpenGL texture per upload (its name is the handle); without, a distinct
// non-zero number per upload and no GL call.
class HostTextureLoader : public ITextureLoader {
public:
    explicit HostTextureLoader(bool useGL) : useGL(useGL) {}
    // Deletes the GL textures it made: the GL context must still be current.
    ~HostTextureLoader() override;
    HostTextureLoader(const HostTextureLoader&) = delete;
    HostTextureLoader& operator=(const HostTextureLoader&) = delete;

    // The new texture's handle; 0 (logged) when channels is not 1 to 4.
    std::uint32_t UploadTexture(const unsigned char* pixels, int width, int height, int channels) override;

private:
    bool useGL;
    std::vector<std::uint32_t> handles;  // every handle given out
};

// Provider and loader installed into the texture bridge from construction to destruction;
// destruction also forgets the UI textures loaded through them.
class UITextures {
public:
    explicit UITextures(bool useGL);
    ~UITextures();
    UITextures(const UITextures&) = delete;
    UITextures& operator=(const UITextures&) = delete;

    // Fills the service from kUITextureFolder, then loads the UI texture list's textures.
    void Load();

private:
    ServiceTextureProvider provider;
    HostTextureLoader loader;
};

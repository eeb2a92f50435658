// The host's UI textures (see ui_textures.h).
#include "ui_textures.h"

#include <GLFW/glfw3.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "orvCore/logger.h"
#include "orvResources/resource_factories.h"
#include "orvResources/resources_globals.h"
#include "orvResources/texture_bridge.h"
#include "orvResources/texture_service.h"

namespace {

// The swizzle maps stored channels to sampled ones: a two-channel texel (200, 128) is sampled as
// (200, 200, 200, 128), its second channel serving as alpha.
struct PixelFormat {
    GLint internalFormat;
    GLenum format;
    GLint swizzle[4];  // gray and gray-alpha images keep their look in the core profile
};

// By channel count, 1 to 4.
constexpr PixelFormat kPixelFormats[] = {
    {GL_R8, GL_RED, {GL_RED, GL_RED, GL_RED, GL_ONE}},
    {GL_RG8, GL_RG, {GL_RED, GL_RED, GL_RED, GL_GREEN}},
    {GL_RGB8, GL_RGB, {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}},
    {GL_RGBA8, GL_RGBA, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}},
};

// Needs a current GL context, and leaves no 2D texture bound on the active unit, whatever was
// bound before.
GLuint CreateGLTexture(const unsigned char* pixels, int width, int height, const PixelFormat& format) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Only level 0 is uploaded. GL's default minifying filter expects mipmaps and would leave the
    // texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, format.swizzle);
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    // With an alignment of 4, a 5-pixel RGB row of 15 bytes would be read as 16, slanting the
    // image and running past the buffer.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);  // rows are packed
    glTexImage2D(GL_TEXTURE_2D, 0, format.internalFormat, width, height, 0, format.format, GL_UNSIGNED_BYTE,
                 pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

}  // namespace

void ServiceTextureProvider::Fill(const std::string& folder) {
    service.InitFromDirectory(folder, {});
}

// The path serves as both file and key, so a later fetch finds the decoded image through
// HasTexture. The error_code overload makes a failed file check count as "not a file" instead of
// throwing.
TextureRawData ServiceTextureProvider::FetchRaw(const std::string& name) {
    std::error_code ec;
    if (!service.HasTexture(name) && std::filesystem::is_regular_file(name, ec))
        service.LoadTextureFromFile(name, name);
    return service.GetRawByName(name);
}

void ServiceTextureProvider::ReleaseRaw(unsigned char* data) {
    service.FreeRawData(data);
}

// Headless handles are plain counters, so they must not reach GL.
HostTextureLoader::~HostTextureLoader() {
    if (useGL && !handles.empty()) glDeleteTextures(static_cast<GLsizei>(handles.size()), handles.data());
}

std::uint32_t HostTextureLoader::UploadTexture(const unsigned char* pixels, int width, int height,
                                               int channels) {
    if (channels < 1 || channels > 4) {
        LOG.Error("[Host] Cannot upload a texture of " + std::to_string(channels) + " channels", 0,
                  "ui_textures.cpp", __LINE__);
        return 0;
    }
    // Three channels pick index 2, GL_RGB8. Headless numbers start at 1, as 0 means failure, and
    // do not repeat because handles only grows.
    const std::uint32_t handle = useGL ? CreateGLTexture(pixels, width, height, kPixelFormats[channels - 1])
                                       : static_cast<std::uint32_t>(handles.size() + 1);
    handles.push_back(handle);
    return handle;
}

// The bridge receives the addresses of these two members, so the object must stay in place while
// installed.
UITextures::UITextures(bool useGL) : provider(*CreateTextureService()), loader(useGL) {
    SetTextureProvider(&provider);
    SRV_TEXTURE::SetTextureLoader(&loader);
}

// This body runs before the members are destroyed, so the bridge drops both pointers while they
// are still valid.
UITextures::~UITextures() {
    SRV_TEXTURE::SetTextureLoader(nullptr);
    SetTextureProvider(nullptr);
    // Their handles die with the loader.
    SRV_TEXTURE::loadedTextures.clear();
    SRV_TEXTURE::availableTextures.clear();
}

void UITextures::Load() {
    // Comes first because FetchRaw finds a stem such as "play" only once the service holds it.
    provider.Fill(kUITextureFolder);
    SRV_TEXTURE::LoadTextures();
}

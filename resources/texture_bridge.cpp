// The texture bridge over the host's provider, and the UI texture list loaded into the
// GPU through the host's loader. UI thread only, so no locking.
#include "orvResources/texture_bridge.h"

#include <orvLuaBuilder/lua_builder.h>

#include <iostream>

#include "orvCore/logger.h"
#include "orvResources/resources_globals.h"

namespace {

constexpr const char* kTextureList = "configs/ui_textures.lua";

void ReportError(const std::string& line) {
    std::cerr << line + "\n" << std::flush;
}

}  // namespace

void SetTextureProvider(ITextureProvider* provider) {
    g_textureProvider = provider;
}

TextureRawData GetTextureByName(const std::string& name) {
    if (!g_textureProvider) {
        ReportError("[TextureBridge] Texture provider is null!");
        return {};
    }
    TextureRawData raw = g_textureProvider->FetchRaw(name);
    if (raw.data && (raw.width <= 0 || raw.height <= 0 || raw.channels <= 0)) {
        // Unusable sizes would make every later row computation write out of bounds.
        g_textureProvider->ReleaseRaw(raw.data);
        return {};
    }
    return raw;
}

void FreeTextureData(unsigned char* data) {
    if (g_textureProvider) g_textureProvider->ReleaseRaw(data);
}

namespace SRV_TEXTURE {

void SetTextureLoader(ITextureLoader* loader) {
    g_textureLoader = loader;
}

void LoadTextures() {
    if (!g_textureProvider || !g_textureLoader) {
        LOG.String("Not Load");
        return;
    }
    for (const std::string& name : orvlb::LoadTextureListFromLua(kTextureList)) {
        if (name.empty() || loadedTextures.count(name)) continue;
        TextureRawData raw = GetTextureByName(name);
        if (!raw.data) {
            ReportError("[LoadTextures] FAILED to load texture: " + name);
            continue;
        }
        FlipTextureVertically(raw.data, raw.width, raw.height, raw.channels);
        const std::uint32_t handle =
            g_textureLoader->UploadTexture(raw.data, raw.width, raw.height, raw.channels);
        FreeTextureData(raw.data);
        loadedTextures[name] = reinterpret_cast<void*>(static_cast<std::uintptr_t>(handle));
        availableTextures.push_back(name);
    }
}

}  // namespace SRV_TEXTURE

// The texture bridge (decoded pixels by name through the host's provider) and the
// UI texture tables filled from "configs/ui_textures.lua". UI thread only.
#pragma once

#include <string>

#include "orvResources/texture_data.h"

// Installs the pixel provider; null uninstalls it. Not owned.
void SetTextureProvider(ITextureProvider* provider);
// The provider's pixels for name, or the empty record (also when it returns no usable image).
TextureRawData GetTextureByName(const std::string& name);
// Gives a buffer from GetTextureByName back to the provider; nothing without one.
void FreeTextureData(unsigned char* data);

namespace SRV_TEXTURE {

// Installs the GPU uploader. Not owned.
void SetTextureLoader(ITextureLoader* loader);
// Fetches, flips, uploads and records every UI texture of the list not loaded yet.
void LoadTextures();

}  // namespace SRV_TEXTURE

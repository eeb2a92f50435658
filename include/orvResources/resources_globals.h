// The resource library's exported globals (defined in resources_globals.cpp in build order).
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "orvResources/material.h"
#include "orvResources/texture_data.h"
#include "orvResources/texture_service.h"

// The default material record.
extern M_Material p_Material;
// The material registry the editor queries by name; filled by the host.
extern MaterialManager materialManager;
// The one texture service, alive as long as the library.
extern TextureServiceImpl gTextureService;
// The installed pixel provider, or null.
extern ITextureProvider* g_textureProvider;

namespace SRV_TEXTURE {
// UI texture names in load order, without duplicates.
extern std::vector<std::string> availableTextures;
// UI texture name to GPU handle (the uploader's 32-bit handle, widened).
extern std::unordered_map<std::string, void*> loadedTextures;
// The installed GPU uploader, or null.
extern ITextureLoader* g_textureLoader;
}  // namespace SRV_TEXTURE

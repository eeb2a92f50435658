// The resource library's globals, defined in the order they must be built.
#include "orvResources/resources_globals.h"

#include "resources_internal.h"

// 1. the default material
M_Material p_Material;
// 2. the material registry
MaterialManager materialManager;
// 3. and 4. the UI texture tables
namespace SRV_TEXTURE {
std::vector<std::string> availableTextures;
std::unordered_map<std::string, void*> loadedTextures;
ITextureLoader* g_textureLoader = nullptr;
}  // namespace SRV_TEXTURE
// 5. the texture service
TextureServiceImpl gTextureService;

// Plain pointers, set by the host before their readers run.
ITextureProvider* g_textureProvider = nullptr;
IModelService* gModelService = nullptr;

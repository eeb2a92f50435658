// The material service's loading, queueing and lookups; file reading lives in
// material_file.cpp and no lock is held while a file is read or a texture loads.
#include <orvLuaBuilder/lua_builder.h>

#include <exception>
#include <filesystem>

#include "material_file.h"
#include "material_service_impl.h"
#include "orvCore/logger.h"
#include "orvCore/virtual_file_system.h"
#include "orvLua/state.h"
#include "orvLua/unwind.h"
#include "resource_paths.h"

namespace {

constexpr const char* kSourceFile = "orvMaterialServiceImpl";

void LogError(const std::string& message, int line) {
    // The line comes from the caller because __LINE__ written here would name this helper for
    // every message.
    LOG.Error(message, 0, kSourceFile, line);
}

bool ExistsOnDisk(const std::string& path) {
    std::error_code error;
    // The error_code overload does not throw: a path that cannot be checked counts as absent, and
    // ResolveTextureKey then tries the archives.
    return std::filesystem::exists(path, error);
}

// One step counter for the whole process, shared by every service.
std::atomic<std::size_t> stepIndex{0};

}  // namespace

MaterialServiceImpl::MaterialServiceImpl(ITextureService* textures) : textureService(textures) {
    allMaterials.max_load_factor(1.0f);
}

MaterialServiceImpl::~MaterialServiceImpl() {
    // Queued work calls back into this object, so the worker has to finish before the maps and the
    // mutex are destroyed.
    queue.StopAndJoin();
}

void MaterialServiceImpl::InitFromFiles(const std::string& firstList, const std::string& secondList) {
    const std::vector<std::string> first = orvlb::LoadMaterialsFromLua(firstList);
    materialPaths.insert(materialPaths.end(), first.begin(), first.end());
    if (!secondList.empty()) {
        const std::vector<std::string> second = orvlb::LoadMaterialsFromLua(secondList);
        materialPaths.insert(materialPaths.end(), second.begin(), second.end());
    }
    // Counts listed paths, duplicates included: lists of 3 and 2 give 5. Files queued through
    // LoadMaterialAsync raise loaded but not this, so loaded can pass total.
    total = static_cast<int>(materialPaths.size());
}

void MaterialServiceImpl::SetPriorityList(const std::vector<std::string>& names) {
    priorityNames.insert(names.begin(), names.end());
}

// Priority names are compared with file stems, not with the name a material declares, and must be
// set before this call. Matching files are loaded before it returns; the others wait in the queue
// for the worker.
void MaterialServiceImpl::LoadAll() {
    std::vector<std::string> later;
    for (const std::string& path : materialPaths) {
        if (priorityNames.count(orv::res::StemOf(path))) {
            LoadSingle(path);
        } else {
            later.push_back(path);
        }
    }
    queue.PushAll(later);
}

void MaterialServiceImpl::LoadStep() {
    const std::size_t index = stepIndex.load();
    if (index >= stepPaths.size()) return;
    LoadSingle(stepPaths[index]);
    stepIndex.fetch_add(1);
}

void MaterialServiceImpl::StartAsyncWorker() {
    queue.Start([this](const std::string& path) { LoadQueued(path); });  // later calls do nothing
}

void MaterialServiceImpl::LoadMaterialAsync(const std::string& path) {
    queue.Push(path);
}

// The caller must hold mutex. Growth of an unordered_map does not move its elements, so the
// returned pointer outlives later insertions.
const M_Material* MaterialServiceImpl::FindLocked(const std::string& name) const {
    const auto it = allMaterials.find(name);
    return it == allMaterials.end() ? nullptr : &it->second;
}

const M_Material* MaterialServiceImpl::GetByName(const std::string& name) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (const M_Material* found = FindLocked(name)) return found;
    }
    const auto path = namePaths.find(name);
    if (path == namePaths.end()) return nullptr;
    const std::string file = path->second;
    namePaths.erase(path);
    LoadSingle(file);
    std::lock_guard<std::mutex> lock(mutex);
    return FindLocked(name);
}

// Indices follow the order in which names were first stored, and failed files get none: if 1 of 5
// differently named files fails, GetLoaded reaches 5 but only 0 to 3 are valid.
const M_Material* MaterialServiceImpl::GetByIndex(int index) {
    std::lock_guard<std::mutex> lock(mutex);
    if (index < 0 || static_cast<std::size_t>(index) >= loadedNames.size()) return nullptr;
    return FindLocked(loadedNames[static_cast<std::size_t>(index)]);
}

// LoadSingle sets the flag under the same lock that stores the record, so true means the record
// can be found.
bool MaterialServiceImpl::GetIsReadyForMaterial(const std::string& name) const {
    std::lock_guard<std::mutex> lock(mutex);
    const auto it = readyFlags.find(name);
    return it != readyFlags.end() && it->second;
}

std::optional<M_Material> MaterialServiceImpl::ReadMaterialFile(const std::string& path) const {
    return orv::res::ReadMaterialFromDiskOrArchive(path, orvlua::DefaultDataLimits());
}

void MaterialServiceImpl::LoadPathsFromFile(const std::string& listPath) {
    const std::vector<std::string> listed = orv::res::ReadMaterialList(listPath);
    materialPaths.insert(materialPaths.end(), listed.begin(), listed.end());
}

std::string MaterialServiceImpl::ResolveTextureKey(const std::string& texturePath) const {
    if (texturePath.empty()) return {};
    // Only the stem enters the key, so "a/wood.png" and "b/wood.png" share "material/wood" and the
    // second reuses the texture loaded for the first.
    const std::string key = "material/" + orv::res::StemOf(texturePath);
    if (ExistsOnDisk(texturePath)) {
        if (textureService->HasTexture(key) || textureService->LoadTextureFromFile(texturePath, key))
            return key;
        LogError("[MaterialService] Failed to load texture (FS): " + texturePath, __LINE__);
        // A disk file that fails to load ends the search; the archives are not tried.
        return {};
    }
    std::vector<std::uint8_t> bytes;
    if (!g_VFS.ReadFile(texturePath, bytes)) return {};
    if (textureService->HasTexture(key) || textureService->LoadTextureFromMemory(bytes, key)) return key;
    LogError("[MaterialService] Failed to load texture (VFS): " + texturePath, __LINE__);
    return {};
}

void MaterialServiceImpl::LoadSingle(const std::string& path) {
    std::optional<M_Material> material = ReadMaterialFile(path);
    if (!material) {
        loaded.fetch_add(1);  // reported by the reader; counts so progress completes
        return;
    }
    material->albedoTextureKey = ResolveTextureKey(material->albedoTexturePath);
    material->normalTextureKey = ResolveTextureKey(material->normalTexturePath);
    material->metallicTextureKey = ResolveTextureKey(material->metallicTexturePath);
    material->roughnessTextureKey = ResolveTextureKey(material->roughnessTexturePath);
    material->aoTextureKey = ResolveTextureKey(material->aoTexturePath);

    std::lock_guard<std::mutex> lock(mutex);
    const std::string name = material->name;
    // Has to be asked before operator[] inserts the name. A reload replaces the record but keeps
    // its place in loadedNames.
    const bool isNew = allMaterials.count(name) == 0;
    allMaterials[name] = std::move(*material);
    readyFlags[name] = true;
    if (isNew) loadedNames.push_back(name);
    loaded.fetch_add(1);
}

// LoadSingle raises loaded as its last step, so a file that threw has not been counted yet and the
// handlers here count it once.
void MaterialServiceImpl::LoadQueued(const std::string& path) {
    try {
        LoadSingle(path);
    } catch (const std::exception& e) {
        LogError("[MaterialService] Failed to load material " + path + ": " + e.what(), __LINE__);
        loaded.fetch_add(1);
    } catch (...) {
        // The catch-all also stops a Lua unwind, which has to travel on; it is passed up unlogged
        // and uncounted.
        if (orvlua::IsLuaUnwind()) throw;
        LogError("[MaterialService] Failed to load material " + path + ": unknown exception", __LINE__);
        loaded.fetch_add(1);
    }
}

// Model import: bytes off the disk, Assimp in a child process, the meshes it copied out,
// materials attached afterwards, then cached per absolute path.
#include <cctype>
#include <exception>
#include <filesystem>
#include <iostream>

#include "model_service_impl.h"
#include "orvCore/logger.h"
#include "orvCore/text_encoding.h"
#include "orvLua/unwind.h"
#include "resource_paths.h"

namespace {

// Turns a model path into meshes, either at once through LoadModel or on the worker, which runs
// the same LoadModel through LoadQueued. Two locks split the state: cacheMutex guards the finished
// imports, queueMutex the path sets that tell how far a worker load has come. Neither is held
// while a file is read or imported, so other callers can query or request meanwhile.
constexpr const char* kSourceFile = "orvModelServiceImpl";
constexpr std::size_t kMinimumModelBytes = 64;

void LogError(const std::string& message, int line) {
    LOG.Error(message, 0, kSourceFile, line);
}

// Cache keys and set entries are spelled through here, so a relative path and its absolute form
// meet in one entry. Symbolic links are not resolved: a file reached through a link gets an entry
// of its own.
std::string Absolute(const std::string& path) {
    return std::filesystem::absolute(path).string();
}

// The importer's format hint: the cleaned extension when it is a known one, else ".stl".
std::string FormatHint(const std::string& extension) {
    std::string cleaned;
    for (unsigned char c : extension) {
        if (!std::isspace(c)) cleaned += static_cast<char>(c);
    }
    cleaned = orv::res::ToLowerAscii(cleaned);
    for (const char* known : {".stl", ".obj", ".ply", ".fbx", ".dae"}) {
        if (cleaned == known) return cleaned;
    }
    // " .STL" was matched above as ".stl"; ".gltf" is not in the list and ends here.
    return ".stl";
}

}  // namespace

ModelServiceImpl::ModelServiceImpl(IMaterialService* materials)
    : ModelServiceImpl(materials, orv::res::ModelImportSettingsFromConfig()) {}

ModelServiceImpl::ModelServiceImpl(IMaterialService* materials, orv::res::ModelImportSettings settings)
    : importSettings(std::move(settings)), materialService(materials) {}

ModelServiceImpl::~ModelServiceImpl() {
    // The worker calls back into this object, so it must have ended before any member goes away.
    queue.StopAndJoin();
}

void ModelServiceImpl::RegisterDeferredModels(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(queueMutex);
    for (const std::string& path : paths) {
        const std::string absolute = Absolute(path);
        if (ready.count(absolute) || loading.count(absolute)) continue;
        deferred.insert(absolute);
        std::cout << "[ModelService] Deferred model registered: " << absolute << '\n';
    }
}

void ModelServiceImpl::QueueLocked(const std::string& path) {
    failed.erase(path);  // a new request retries
    loading.insert(path);
    queue.Push(path);
}

void ModelServiceImpl::RequestModelLoad(const std::string& path) {
    const std::string absolute = Absolute(path);
    std::lock_guard<std::mutex> lock(queueMutex);
    if (ready.count(absolute) || loading.count(absolute)) {
        std::cout << "[ModelService]Deferred load skipped (already loading/ready): " << absolute << '\n';
        return;
    }
    QueueLocked(absolute);
}

void ModelServiceImpl::StartModelWorker() {
    queue.Start([this](const std::string& path) { LoadQueued(path); });  // later calls do nothing
}

bool ModelServiceImpl::IsModelReady(const std::string& path) {
    const std::string absolute = Absolute(path);
    std::lock_guard<std::mutex> lock(queueMutex);
    // True after a failure too, so a caller polling for the end of a load stops waiting;
    // IsModelFailed tells the two apart.
    return ready.count(absolute) != 0 || failed.count(absolute) != 0;
}

bool ModelServiceImpl::IsModelFailed(const std::string& path) {
    const std::string absolute = Absolute(path);
    std::lock_guard<std::mutex> lock(queueMutex);
    return failed.count(absolute) != 0;
}

void ModelServiceImpl::HandDeferredToWorker(const std::string& path) {
    std::lock_guard<std::mutex> lock(queueMutex);
    // The erase comes first, so the path stops being deferred either way. The loading test matters
    // when the worker itself gets here through LoadModel: a path deferred and then requested is
    // already in loading, and would otherwise be queued again.
    if (deferred.erase(path) == 0 || loading.count(path)) return;
    QueueLocked(path);
}

bool ModelServiceImpl::IsCached(const std::string& path) const {
    std::lock_guard<std::mutex> lock(cacheMutex);
    return cache.count(path) != 0;
}

void ModelServiceImpl::AttachMaterials(std::vector<ImportedMesh>& imported,
                                       std::vector<ModelMesh>& out) const {
    out.reserve(imported.size());
    for (ImportedMesh& item : imported) {
        // With index -1 or no material service the mesh keeps the material it came with.
        if (materialService && item.materialIndex >= 0) {
            item.mesh.material = materialService->GetByIndex(item.materialIndex);
        }
        out.push_back(std::move(item.mesh));
    }
}

std::vector<ModelMesh> ModelServiceImpl::LoadModel(const std::string& path, std::string& outDirectory,
                                                   std::string& outName) {
    const std::string absolute = Absolute(path);
    {
        std::lock_guard<std::mutex> lock(cacheMutex);
        const auto it = cache.find(absolute);
        if (it != cache.end()) {
            outDirectory = it->second.directory;
            outName = it->second.name;
            return it->second.meshes;
        }
    }
    // A deferred path is queued as well as imported right here: only the worker's load marks it
    // ready or failed, and this call does not wait for that.
    HandDeferredToWorker(absolute);

    std::string extension;
    const std::vector<std::uint8_t> bytes = ReadFileToMemory(absolute, extension);
    if (bytes.size() < kMinimumModelBytes) {
        LogError("[ModelService] Failed to read or too small: " + absolute, __LINE__);
        return {};
    }
    orv::res::ImportOutcome imported = orv::res::ImportInChildProcess(importSettings, bytes, FormatHint(extension));
    if (!imported.error.empty()) {
        LogError("[ModelService] Assimp error: " + imported.error, __LINE__);
        return {};
    }

    std::vector<ModelMesh> meshes;
    AttachMaterials(imported.meshes, meshes);
    const std::string fileName = orv::res::FileNameOf(absolute);
    // The meshes are copied because they are also returned. Only the last extension goes:
    // ship.v2.obj gives ship.v2, and without a dot rfind returns npos, which keeps the whole name.
    ModelCacheEntry entry{meshes, orv::res::FolderOf(absolute), fileName.substr(0, fileName.rfind('.'))};
    outDirectory = entry.directory;
    outName = entry.name;
    std::lock_guard<std::mutex> lock(cacheMutex);
    // Another thread may have imported the same path meanwhile; the later result replaces the
    // earlier.
    cache.insert_or_assign(absolute, std::move(entry));
    return meshes;
}

void ModelServiceImpl::LoadQueued(const std::string& path) {
    bool loaded = false;
    try {
        std::string folder, name;
        const std::string absolute = Absolute(path);
        LoadModel(absolute, folder, name);
        // LoadModel stores an entry only when the import went well, so the cache tells the
        // outcome.
        loaded = IsCached(absolute);
    } catch (const std::exception& e) {
        LogError(std::string("[ModelService] Worker load failed: ") + e.what(), __LINE__);
    } catch (...) {
        if (orvlua::IsLuaUnwind()) throw;
        LogError("[ModelService] Worker load failed: unknown exception", __LINE__);
    }
    // Locked only now, because LoadModel takes queueMutex itself in HandDeferredToWorker and a
    // std::mutex must not be locked twice by one thread.
    std::lock_guard<std::mutex> lock(queueMutex);
    if (loaded) {
        ready.insert(path);
    } else {
        loading.erase(path);  // failed, and may be requested again
        failed.insert(path);
    }
}

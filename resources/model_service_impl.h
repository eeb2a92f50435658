// The model service: one Assimp importer used under its own lock, a cache per
// absolute path and one worker that drains requested loads.
#pragma once

#include <assimp/Importer.hpp>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "orvResources/material_service.h"
#include "orvResources/model_service.h"
#include "worker_queue.h"

class ModelServiceImpl : public IModelService {
public:
    explicit ModelServiceImpl(IMaterialService* materials);
    // Stops the worker after it has drained the queue, and joins it.
    ~ModelServiceImpl() override;
    ModelServiceImpl(const ModelServiceImpl&) = delete;
    ModelServiceImpl& operator=(const ModelServiceImpl&) = delete;

    void RegisterDeferredModels(const std::vector<std::string>& paths) override;
    void RequestModelLoad(const std::string& path) override;
    void StartModelWorker() override;
    std::vector<ModelMesh> LoadModel(const std::string& path, std::string& outDirectory,
                                     std::string& outName) override;
    bool IsModelReady(const std::string& path) override;

private:
    // A mesh as copied out of the importer's scene, its material still an index.
    struct ImportedMesh {
        ModelMesh mesh;
        int materialIndex = -1;
    };

    // Imports under the import lock and copies the scene out; empty (logged) on failure.
    std::optional<std::vector<ImportedMesh>> Import(const std::vector<std::uint8_t>& bytes,
                                                    const std::string& hint);
    void AttachMaterials(std::vector<ImportedMesh>& imported, std::vector<ModelMesh>& out) const;
    void HandDeferredToWorker(const std::string& path);
    // Queues a path that is in no path set yet; queueMutex must be held.
    void QueueLocked(const std::string& path);
    bool IsCached(const std::string& path) const;
    // The worker's load of one path: ready on success, loading again possible on failure.
    void LoadQueued(const std::string& path);

    std::unordered_map<std::string, ModelCacheEntry> cache;
    mutable std::mutex cacheMutex;
    Assimp::Importer importer;
    std::mutex importMutex;  // one import at a time through the one importer
    IMaterialService* materialService;
    std::unordered_set<std::string> loading;
    std::unordered_set<std::string> ready;
    std::mutex queueMutex;  // guards loading, ready and deferred
    std::unordered_set<std::string> deferred;
    orv::res::WorkerQueue queue;  // absolute paths for the worker; stopped and joined first on destruction
};

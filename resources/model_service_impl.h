// The model service: imports in a child process each (model_import_process.h), a cache per
// absolute path and one worker that drains requested loads.
#pragma once

#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "model_import_process.h"
#include "orvResources/material_service.h"
#include "orvResources/model_service.h"
#include "worker_queue.h"

class ModelServiceImpl : public IModelService {
public:
    // Imports with the importer settings of the "settings" set.
    explicit ModelServiceImpl(IMaterialService* materials);
    ModelServiceImpl(IMaterialService* materials, orv::res::ModelImportSettings importSettings);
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
    bool IsModelFailed(const std::string& path) override;

private:
    using ImportedMesh = orv::res::ImportedMesh;

    void AttachMaterials(std::vector<ImportedMesh>& imported, std::vector<ModelMesh>& out) const;
    void HandDeferredToWorker(const std::string& path);
    // Queues a path that is in no path set yet; queueMutex must be held.
    void QueueLocked(const std::string& path);
    bool IsCached(const std::string& path) const;
    // The worker's load of one path: ready on success, failed (and requestable again) otherwise.
    void LoadQueued(const std::string& path);

    std::unordered_map<std::string, ModelCacheEntry> cache;
    mutable std::mutex cacheMutex;
    const orv::res::ModelImportSettings importSettings;  // each import runs in a process of its own
    IMaterialService* materialService;
    std::unordered_set<std::string> loading;
    std::unordered_set<std::string> ready;
    std::unordered_set<std::string> failed;  // the worker's failed loads; never also in loading or ready
    std::mutex queueMutex;  // guards loading, ready, failed and deferred
    std::unordered_set<std::string> deferred;
    orv::res::WorkerQueue queue;  // absolute paths for the worker; stopped and joined first on destruction
};

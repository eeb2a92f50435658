// The material service: material files read in fresh Lua states, priority ones on the
// caller's thread and the rest on one worker, stored by name.
#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "orvResources/material_service.h"
#include "orvResources/texture_service.h"
#include "worker_queue.h"

class MaterialServiceImpl : public IMaterialService {
public:
    explicit MaterialServiceImpl(ITextureService* textures);
    // Stops the worker once the queue is empty, and joins it.
    ~MaterialServiceImpl() override;
    MaterialServiceImpl(const MaterialServiceImpl&) = delete;
    MaterialServiceImpl& operator=(const MaterialServiceImpl&) = delete;

    void InitFromFiles(const std::string& firstList, const std::string& secondList) override;
    void LoadAll() override;
    void LoadStep() override;
    void SetPriorityList(const std::vector<std::string>& names) override;
    void StartAsyncWorker() override;
    void LoadMaterialAsync(const std::string& path) override;
    int GetTotal() const override { return total; }
    int GetLoaded() const override { return loaded.load(); }
    const M_Material* GetByName(const std::string& name) override;
    const M_Material* GetByIndex(int index) override;
    const std::unordered_map<std::string, M_Material>& GetAllMaterials() const override {
        return allMaterials;
    }
    bool GetIsReadyForMaterial(const std::string& name) const override;

private:
    // Reads, resolves textures and stores one file; a failed read only counts as loaded.
    void LoadSingle(const std::string& path);
    // LoadSingle for the worker: any exception is logged and the file still counts.
    void LoadQueued(const std::string& path);
    // The file on the disk, or in the archives when the disk has nothing at path.
    std::optional<M_Material> ReadMaterialFile(const std::string& path) const;
    std::string ResolveTextureKey(const std::string& texturePath) const;
    // Appends the ".mat" paths of a plain-text list to materialPaths; total is unchanged.
    void LoadPathsFromFile(const std::string& listPath);
    const M_Material* FindLocked(const std::string& name) const;

    ITextureService* textureService;
    std::unordered_set<std::string> priorityNames;
    std::unordered_map<std::string, M_Material> allMaterials;
    std::unordered_map<std::string, bool> readyFlags;
    std::unordered_map<std::string, std::string> namePaths;
    std::vector<std::string> materialPaths;
    std::vector<std::string> loadedNames;
    std::vector<std::string> stepPaths;
    mutable std::mutex mutex;  // guards allMaterials, readyFlags and loadedNames
    std::atomic<int> loaded{0};
    int total = 0;
    orv::res::WorkerQueue queue;  // file paths for the worker; stopped and joined first on destruction
};

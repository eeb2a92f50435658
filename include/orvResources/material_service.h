// The material service interface: materials read from Lua material files, the
// priority ones at once and the rest on a worker thread.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "orvResources/material.h"

class IMaterialService {
public:
    virtual ~IMaterialService() = default;
    // Takes the material file paths from the two list files (the second may be empty).
    virtual void InitFromFiles(const std::string& firstList, const std::string& secondList) = 0;
    // Loads the priority materials now and queues the rest for the worker.
    virtual void LoadAll() = 0;
    // Loads the next step path, if any.
    virtual void LoadStep() = 0;
    // Adds file stems to load first.
    virtual void SetPriorityList(const std::vector<std::string>& names) = 0;
    // Starts the worker; a second call while it runs does nothing.
    virtual void StartAsyncWorker() = 0;
    // Queues one material file for the worker.
    virtual void LoadMaterialAsync(const std::string& path) = 0;
    // Number of material files known after InitFromFiles.
    virtual int GetTotal() const = 0;
    // Number of material files processed so far (failures included).
    virtual int GetLoaded() const = 0;
    // The stored material of that name, or null; the pointer stays valid for the service's life.
    virtual const M_Material* GetByName(const std::string& name) = 0;
    // The material loaded in that position, or null.
    virtual const M_Material* GetByIndex(int index) = 0;
    // Every stored material; read it only while no load runs.
    virtual const std::unordered_map<std::string, M_Material>& GetAllMaterials() const = 0;
    // Whether a material of that name has been loaded.
    virtual bool GetIsReadyForMaterial(const std::string& name) const = 0;
};

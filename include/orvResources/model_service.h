// The model service interface: model files imported with Assimp (in a child process) into
// meshes with materials, at once or on a worker thread, cached per absolute path.
#pragma once

#include <orvGeometry/vertex.h>

#include <cstdint>
#include <string>
#include <vector>

#include "orvCore/shared_records.h"
#include "orvResources/material.h"

// One imported mesh; vertices stay in the coordinates of their mesh.
struct ModelMesh {
    std::vector<orvgeom::nsVertex> vertices;
    std::vector<std::uint32_t> indices;  // face after face
    std::vector<Texture> textures;       // left empty by the model service
    const M_Material* material = nullptr;
    std::string name;  // name of the scene node holding the mesh
};

// What the cache keeps per absolute path.
struct ModelCacheEntry {
    std::vector<ModelMesh> meshes;
    std::string directory;
    std::string name;
};

class IModelService {
public:
    virtual ~IModelService() = default;
    // Marks paths for a later load, unless they are already loading or ready.
    virtual void RegisterDeferredModels(const std::vector<std::string>& paths) = 0;
    // Queues one path for the worker, unless it is already loading or ready.
    virtual void RequestModelLoad(const std::string& path) = 0;
    // Starts the worker; does nothing when it runs already.
    virtual void StartModelWorker() = 0;
    // The model's meshes (cached or imported now), its folder and name; empty list on failure,
    // with outDirectory and outName untouched.
    virtual std::vector<ModelMesh> LoadModel(const std::string& path, std::string& outDirectory,
                                             std::string& outName) = 0;
    // Whether the worker is done with the path: imported it, or failed (IsModelFailed).
    virtual bool IsModelReady(const std::string& path) = 0;
    // Whether the worker's last load of the path failed; a new request retries it.
    virtual bool IsModelFailed(const std::string& path) = 0;
};

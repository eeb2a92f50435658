// Model import: bytes off the disk, Assimp from memory under the import lock, the scene
// copied out, materials attached afterwards, then cached per absolute path.
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <cctype>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>

#include "model_service_impl.h"
#include "orvCore/logger.h"
#include "orvCore/text_encoding.h"
#include "resource_paths.h"

namespace {

constexpr const char* kSourceFile = "orvModelServiceImpl";
constexpr unsigned kImportFlags = aiProcess_CalcTangentSpace | aiProcess_JoinIdenticalVertices |
                                  aiProcess_Triangulate | aiProcess_GenSmoothNormals | aiProcess_FlipUVs;
constexpr std::size_t kMinimumModelBytes = 64;

void LogError(const std::string& message, int line) {
    LOG.Error(message, 0, kSourceFile, line);
}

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
    return ".stl";
}

glm::vec3 ToVec3(const aiVector3D& v) {
    return {v.x, v.y, v.z};
}

ModelMesh CopyMesh(const aiMesh& mesh, const std::string& name) {
    ModelMesh out;
    out.name = name;
    out.vertices.reserve(mesh.mNumVertices);
    const aiVector3D* uvs = mesh.mTextureCoords[0];
    for (unsigned i = 0; i < mesh.mNumVertices; ++i) {
        orvgeom::nsVertex vertex;
        vertex.position = ToVec3(mesh.mVertices[i]);
        vertex.normal = mesh.mNormals ? ToVec3(mesh.mNormals[i]) : glm::vec3(0.0f, 1.0f, 0.0f);
        vertex.tangent = mesh.mTangents ? ToVec3(mesh.mTangents[i]) : glm::vec3(1.0f, 0.0f, 0.0f);
        vertex.bitangent = mesh.mBitangents ? ToVec3(mesh.mBitangents[i]) : glm::vec3(0.0f, 1.0f, 0.0f);
        vertex.texCoords = uvs ? glm::vec2(uvs[i].x, uvs[i].y) : glm::vec2(0.0f, 0.0f);
        out.vertices.push_back(vertex);
    }
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
        const aiFace& face = mesh.mFaces[f];
        out.indices.insert(out.indices.end(), face.mIndices, face.mIndices + face.mNumIndices);
    }
    return out;
}

}  // namespace

ModelServiceImpl::ModelServiceImpl(IMaterialService* materials) : materialService(materials) {}

ModelServiceImpl::~ModelServiceImpl() {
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
    return ready.count(absolute) != 0;
}

void ModelServiceImpl::HandDeferredToWorker(const std::string& path) {
    std::lock_guard<std::mutex> lock(queueMutex);
    if (deferred.erase(path) == 0 || loading.count(path)) return;
    QueueLocked(path);
}

bool ModelServiceImpl::IsCached(const std::string& path) const {
    std::lock_guard<std::mutex> lock(cacheMutex);
    return cache.count(path) != 0;
}

std::optional<std::vector<ModelServiceImpl::ImportedMesh>> ModelServiceImpl::Import(
    const std::vector<std::uint8_t>& bytes, const std::string& hint) {
    std::vector<ImportedMesh> imported;
    std::lock_guard<std::mutex> lock(importMutex);
    const aiScene* scene =
        importer.ReadFileFromMemory(bytes.data(), bytes.size(), kImportFlags, hint.c_str());
    if (!scene || (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE) || !scene->mRootNode) {
        LogError("[ModelService] Assimp error: " + std::string(importer.GetErrorString()), __LINE__);
        importer.FreeScene();
        return std::nullopt;
    }
    // Depth first, node meshes before children; the scene dies with the lock.
    std::vector<const aiNode*> stack{scene->mRootNode};
    while (!stack.empty()) {
        const aiNode* node = stack.back();
        stack.pop_back();
        for (unsigned i = 0; i < node->mNumMeshes; ++i) {
            if (node->mMeshes[i] >= scene->mNumMeshes) continue;  // a broken file's dangling index
            const aiMesh& mesh = *scene->mMeshes[node->mMeshes[i]];
            imported.push_back({CopyMesh(mesh, node->mName.C_Str()), static_cast<int>(mesh.mMaterialIndex)});
        }
        for (unsigned c = node->mNumChildren; c-- > 0;) stack.push_back(node->mChildren[c]);
    }
    importer.FreeScene();
    return imported;
}

void ModelServiceImpl::AttachMaterials(std::vector<ImportedMesh>& imported,
                                       std::vector<ModelMesh>& out) const {
    out.reserve(imported.size());
    for (ImportedMesh& item : imported) {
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
    HandDeferredToWorker(absolute);

    std::string extension;
    const std::vector<std::uint8_t> bytes = ReadFileToMemory(absolute, extension);
    if (bytes.size() < kMinimumModelBytes) {
        LogError("[ModelService] Failed to read or too small: " + absolute, __LINE__);
        return {};
    }
    std::optional<std::vector<ImportedMesh>> imported = Import(bytes, FormatHint(extension));
    if (!imported) return {};

    std::vector<ModelMesh> meshes;
    AttachMaterials(*imported, meshes);
    const std::string fileName = orv::res::FileNameOf(absolute);
    ModelCacheEntry entry{meshes, orv::res::FolderOf(absolute), fileName.substr(0, fileName.rfind('.'))};
    outDirectory = entry.directory;
    outName = entry.name;
    std::lock_guard<std::mutex> lock(cacheMutex);
    cache.insert_or_assign(absolute, std::move(entry));
    return meshes;
}

void ModelServiceImpl::LoadQueued(const std::string& path) {
    bool loaded = false;
    try {
        std::string folder, name;
        const std::string absolute = Absolute(path);
        LoadModel(absolute, folder, name);
        loaded = IsCached(absolute);
    } catch (const std::exception& e) {
        LogError(std::string("[ModelService] Worker load failed: ") + e.what(), __LINE__);
    } catch (...) {
        LogError("[ModelService] Worker load failed: unknown exception", __LINE__);
    }
    std::lock_guard<std::mutex> lock(queueMutex);
    if (loaded) {
        ready.insert(path);
    } else {
        loading.erase(path);  // a failed path may be requested again
    }
}

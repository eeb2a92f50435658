// orvModelImporter: serves import requests on standard input (a model file's bytes and its
// format hint), each answered on standard output with the meshes Assimp copied out
// (model_import_protocol.h), until its input ends. The model service runs it in a child
// process under time and memory limits, so a file that crashes or hangs Assimp takes down
// only this process.
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <malloc.h>
#include <unistd.h>

#include <assimp/Importer.hpp>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "../model_import_protocol.h"

namespace {

namespace protocol = orv::res::import_protocol;

// The model service's flags. Not Assimp's validation: it refuses a whole file for one mesh
// without faces or vertices, which point clouds and files with an empty part have.
constexpr unsigned kImportFlags = aiProcess_CalcTangentSpace | aiProcess_JoinIdenticalVertices |
                                  aiProcess_Triangulate | aiProcess_GenSmoothNormals | aiProcess_FlipUVs;

// Reads exactly size bytes; false at the end of the input or on an error.
bool ReadExactly(void* data, std::size_t size) {
    auto* at = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t count = read(STDIN_FILENO, at, size);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return false;
        at += count;
        size -= static_cast<std::size_t>(count);
    }
    return true;
}

// The next request's hint and bytes (into buffers kept from one request to the next).
bool ReadRequest(std::string& hint, std::vector<std::uint8_t>& bytes) {
    std::uint32_t hintSize = 0;
    std::uint64_t byteCount = 0;
    if (!ReadExactly(&hintSize, sizeof hintSize) || hintSize > 64) return false;
    hint.resize(hintSize);
    if (!ReadExactly(hint.data(), hintSize) || !ReadExactly(&byteCount, sizeof byteCount)) return false;
    bytes.resize(byteCount);
    return ReadExactly(bytes.data(), byteCount);
}

// Buffered writes to standard output; a failed write ends the program (the reader is gone).
class ReplyWriter {
public:
    ~ReplyWriter() { Flush(); }

    void Bytes(const void* data, std::size_t size) {
        if (buffer.size() + size > kCapacity) Flush();
        if (size >= kCapacity) {
            WriteOut(static_cast<const char*>(data), size);
            return;
        }
        buffer.append(static_cast<const char*>(data), size);
    }
    void U32(std::uint32_t value) { Bytes(&value, sizeof value); }
    void Text(const std::string& text) {
        U32(static_cast<std::uint32_t>(text.size()));
        Bytes(text.data(), text.size());
    }
    void Flush() {
        WriteOut(buffer.data(), buffer.size());
        buffer.clear();
    }

private:
    static constexpr std::size_t kCapacity = 1 << 20;

    static void WriteOut(const char* data, std::size_t size) {
        while (size > 0) {
            const ssize_t count = write(STDOUT_FILENO, data, size);
            if (count < 0 && errno == EINTR) continue;
            if (count <= 0) _exit(1);
            data += count;
            size -= static_cast<std::size_t>(count);
        }
    }

    std::string buffer;
};

// Keeps only the faces whose index arrays are there and point into the mesh's vertices.
void DropBrokenFaces(aiMesh& mesh) {
    unsigned kept = 0;
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
        aiFace& face = mesh.mFaces[f];
        const unsigned* indices = face.mIndices;
        const bool present = indices || face.mNumIndices == 0;
        if (!present || std::any_of(indices, indices + face.mNumIndices,
                                    [&](unsigned i) { return i >= mesh.mNumVertices; }))
            continue;
        // Swapped, not copied: the dropped faces stay in the array and are freed with it.
        std::swap(mesh.mFaces[kept].mNumIndices, face.mNumIndices);
        std::swap(mesh.mFaces[kept].mIndices, face.mIndices);
        ++kept;
    }
    mesh.mNumFaces = kept;
}

// Makes the scene safe to walk: every count covered by its array, every face index within its
// mesh's vertices. A mesh without its vertex array becomes empty; nothing else is refused.
void RepairScene(aiScene& scene) {
    if (!scene.mMeshes) scene.mNumMeshes = 0;
    for (unsigned m = 0; m < scene.mNumMeshes; ++m) {
        aiMesh* mesh = scene.mMeshes[m];
        if (!mesh) continue;
        if (!mesh->mVertices) mesh->mNumVertices = 0;
        if (!mesh->mFaces) mesh->mNumFaces = 0;
        DropBrokenFaces(*mesh);
    }
}

void WriteVector(ReplyWriter& out, const aiVector3D* values, unsigned i, aiVector3D fallback) {
    const aiVector3D v = values ? values[i] : fallback;
    const float xyz[3] = {v.x, v.y, v.z};
    out.Bytes(xyz, sizeof xyz);
}

std::uint32_t IndexCount(const aiMesh& mesh) {
    std::uint32_t count = 0;
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) count += mesh.mFaces[f].mNumIndices;
    return count;
}

void WriteMesh(ReplyWriter& out, const aiMesh& mesh, const aiString& name) {
    out.Text(name.C_Str());
    const std::int32_t material = static_cast<std::int32_t>(mesh.mMaterialIndex);
    out.Bytes(&material, sizeof material);
    out.U32(mesh.mNumVertices);
    const aiVector3D* uvs = mesh.mTextureCoords[0];
    for (unsigned i = 0; i < mesh.mNumVertices; ++i) {
        WriteVector(out, mesh.mVertices, i, {});
        WriteVector(out, mesh.mNormals, i, {0, 1, 0});
        WriteVector(out, mesh.mTangents, i, {1, 0, 0});
        WriteVector(out, mesh.mBitangents, i, {0, 1, 0});
        const float uv[2] = {uvs ? uvs[i].x : 0.0f, uvs ? uvs[i].y : 0.0f};
        out.Bytes(uv, sizeof uv);
    }
    out.U32(IndexCount(mesh));
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
        out.Bytes(mesh.mFaces[f].mIndices, mesh.mFaces[f].mNumIndices * sizeof(std::uint32_t));
    }
}

using SceneMeshes = std::vector<std::pair<const aiMesh*, const aiNode*>>;

// The non-empty meshes depth first, node meshes before children, as the service has always
// ordered them, each with its node. A mesh without faces is its vertices alone.
SceneMeshes MeshesOf(const aiScene& scene) {
    SceneMeshes meshes;
    std::vector<const aiNode*> stack{scene.mRootNode};
    while (!stack.empty()) {
        const aiNode* node = stack.back();
        stack.pop_back();
        for (unsigned i = 0; node->mMeshes && i < node->mNumMeshes; ++i) {
            if (node->mMeshes[i] >= scene.mNumMeshes) continue;  // a broken file's dangling index
            const aiMesh* mesh = scene.mMeshes[node->mMeshes[i]];
            if (mesh && mesh->mNumVertices > 0) meshes.emplace_back(mesh, node);
        }
        for (unsigned c = node->mNumChildren; node->mChildren && c-- > 0;) {
            if (node->mChildren[c]) stack.push_back(node->mChildren[c]);
        }
    }
    return meshes;
}

void WriteMeshes(ReplyWriter& out, const SceneMeshes& meshes) {
    std::uint64_t size = 12;
    for (const auto& [mesh, node] : meshes) {
        size += 16 + std::strlen(node->mName.C_Str()) + std::uint64_t{mesh->mNumVertices} * protocol::kFloatsPerVertex * 4 +
                std::uint64_t{IndexCount(*mesh)} * 4;
    }
    out.Bytes(&size, sizeof size);
    out.Bytes(protocol::kMagic, sizeof protocol::kMagic);
    out.U32(protocol::kStatusImported);
    out.U32(static_cast<std::uint32_t>(meshes.size()));
    for (const auto& [mesh, node] : meshes) WriteMesh(out, *mesh, node->mName);
}

void WriteRefusal(ReplyWriter& out, const std::string& error) {
    const std::uint64_t size = 12 + error.size();
    out.Bytes(&size, sizeof size);
    out.Bytes(protocol::kMagic, sizeof protocol::kMagic);
    out.U32(protocol::kStatusRefused);
    out.Text(error);
}

bool Usable(const aiScene* scene) {
    return scene && !(scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE) && scene->mRootNode;
}

// Reads the file without post-processing, repairs what the steps would trip over, then runs
// them and repairs again, so the reply never carries what a step broke either.
const aiScene* Import(Assimp::Importer& importer, const std::vector<std::uint8_t>& bytes,
                      const std::string& hint) {
    const aiScene* scene = importer.ReadFileFromMemory(bytes.data(), bytes.size(), 0, hint.c_str());
    if (!Usable(scene)) return nullptr;
    // The importer hands out its scene as const, yet its own steps change it in place.
    RepairScene(const_cast<aiScene&>(*scene));
    scene = importer.ApplyPostProcessing(kImportFlags);
    if (!Usable(scene)) return nullptr;
    RepairScene(const_cast<aiScene&>(*scene));
    return scene;
}

}  // namespace

int main() {
    // Assimp's steps free and allocate large arrays in turn: keep them in the heap, for this
    // import and the next, instead of mapping (and faulting in) fresh pages for each.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    // Out of memory under the limit: a distinct exit the service reports as such.
    std::set_new_handler([] { _exit(protocol::kExitOutOfMemory); });
    std::string hint;
    std::vector<std::uint8_t> bytes;
    while (ReadRequest(hint, bytes)) {
        Assimp::Importer importer;
        ReplyWriter out;
        const aiScene* scene = Import(importer, bytes, hint);
        const SceneMeshes meshes = scene ? MeshesOf(*scene) : SceneMeshes();
        if (!scene) {
            WriteRefusal(out, importer.GetErrorString());
        } else if (meshes.empty()) {
            WriteRefusal(out, "the file holds no mesh with vertices");
        } else {
            WriteMeshes(out, meshes);
        }
    }
    return 0;
}

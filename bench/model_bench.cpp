// Model service against bare Assimp: a 200,000-triangle binary STL through LoadModel (imported
// in the importer process, its meshes copied back through a socket) versus ReadFileFromMemory
// with the same flags plus a hand-written copy of the mesh.
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <assimp/Importer.hpp>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "orvCore/text_encoding.h"
#include "orvResources/resource_factories.h"
#include "resource_bench_ratio.h"

namespace {

namespace fs = std::filesystem;

constexpr unsigned kFlags = aiProcess_CalcTangentSpace | aiProcess_JoinIdenticalVertices |
                            aiProcess_Triangulate | aiProcess_GenSmoothNormals | aiProcess_FlipUVs;

// A height-field grid of 2 * 316 * 316 (about 200,000) triangles, written once.
const std::string& StlPath() {
    static const std::string path = [] {
        constexpr int kCells = 316;
        std::vector<char> bytes(80, 0);
        const std::uint32_t count = 2u * kCells * kCells;
        bytes.insert(bytes.end(), reinterpret_cast<const char*>(&count),
                     reinterpret_cast<const char*>(&count) + 4);
        auto height = [](int x, int y) { return static_cast<float>((x * 7 + y * 13) % 5) * 0.1f; };
        auto put = [&](float x, float y, float z) {
            const float v[3] = {x, y, z};
            bytes.insert(bytes.end(), reinterpret_cast<const char*>(v),
                         reinterpret_cast<const char*>(v) + 12);
        };
        for (int y = 0; y < kCells; ++y) {
            for (int x = 0; x < kCells; ++x) {
                const int corners[2][3][2] = {{{0, 0}, {1, 0}, {1, 1}}, {{0, 0}, {1, 1}, {0, 1}}};
                for (const auto& triangle : corners) {
                    put(0, 0, 1);
                    for (const auto& c : triangle) {
                        put(float(x + c[0]), float(y + c[1]), height(x + c[0], y + c[1]));
                    }
                    bytes.push_back(0);
                    bytes.push_back(0);
                }
            }
        }
        const std::string file = (fs::temp_directory_path() / "orv_model_bench.stl").string();
        std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file;
    }();
    return path;
}

void AssimpWithHandCopy(benchmark::State& state) {
    Assimp::Importer importer;
    for (auto _ : state) {
        std::string extension;
        const std::vector<std::uint8_t> bytes = ReadFileToMemory(StlPath(), extension);
        const aiScene* scene = importer.ReadFileFromMemory(bytes.data(), bytes.size(), kFlags, ".stl");
        std::vector<orvgeom::nsVertex> vertices;
        std::vector<std::uint32_t> indices;
        for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
            const aiMesh& mesh = *scene->mMeshes[m];
            vertices.resize(mesh.mNumVertices);
            for (unsigned i = 0; i < mesh.mNumVertices; ++i) {
                const aiVector3D& p = mesh.mVertices[i];
                const aiVector3D& n = mesh.mNormals[i];
                vertices[i].position = {p.x, p.y, p.z};
                vertices[i].normal = {n.x, n.y, n.z};
            }
            for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
                indices.insert(indices.end(), mesh.mFaces[f].mIndices, mesh.mFaces[f].mIndices + 3);
            }
        }
        benchmark::DoNotOptimize(vertices.data());
        importer.FreeScene();
    }
}

void ServiceLoadModel(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        IModelService* service = CreateModelService(nullptr);  // a fresh cache every time
        state.ResumeTiming();
        std::string folder, name;
        benchmark::DoNotOptimize(service->LoadModel(StlPath(), folder, name));
        state.PauseTiming();
        DestroyModelService(service);
        state.ResumeTiming();
    }
}

BENCHMARK(AssimpWithHandCopy)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(ServiceLoadModel)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
    StlPath();
    const int result = orv::bench::RunWithRatios(
        argc, argv, {{"ServiceLoadModel/iterations:2", "AssimpWithHandCopy/iterations:2", 1.2}});
    std::error_code ignored;
    fs::remove(StlPath(), ignored);
    return result;
}

// Model service over Debian's assimp test models: point clouds, files with an empty part and
// every model of the editor's formats come out as Assimp itself imports them.
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <assimp/Importer.hpp>
#include <fstream>
#include <iterator>

#include "orvResources/model_service.h"
#include "orvResources/resource_factories.h"
#include "resource_fixtures.h"

namespace {

using namespace orv::test;

const fs::path kModels = "/usr/share/assimp/models";  // package assimp-testmodels

// Per non-empty mesh, in the service's order: vertex count and index count.
using Shape = std::vector<std::pair<std::size_t, std::size_t>>;

// Keeps the order of the meshes, so two shapes are equal only if the same meshes come in the same
// order.
Shape ShapeOf(const std::vector<ModelMesh>& meshes) {
    Shape shape;
    for (const ModelMesh& mesh : meshes) shape.emplace_back(mesh.vertices.size(), mesh.indices.size());
    return shape;
}

// The file's extension in lower case, which is also the service's hint for the four formats.
std::string LowerExtension(const fs::path& file) {
    std::string extension = file.extension().string();
    // The lambda takes unsigned char because tolower is undefined for negative values other than
    // EOF, which a plain char outside ASCII can be.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

// The same file through Assimp in this process, with the service's flags and hint.
Shape DirectShape(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    // The hint keeps its leading dot, as in ".stl".
    const std::string hint = LowerExtension(file);
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFileFromMemory(
        bytes.data(), bytes.size(),
        aiProcess_CalcTangentSpace | aiProcess_JoinIdenticalVertices | aiProcess_Triangulate |
            aiProcess_GenSmoothNormals | aiProcess_FlipUVs,
        hint.c_str());
    Shape shape;
    // Files under 64 bytes and incomplete scenes give an empty shape, so a file that the service
    // turns down and this function rejects counts as agreement.
    if (bytes.size() < 64 || !scene || !scene->mRootNode || (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE))
        return shape;
    std::vector<const aiNode*> stack{scene->mRootNode};
    while (!stack.empty()) {
        const aiNode* node = stack.back();
        stack.pop_back();
        for (unsigned i = 0; i < node->mNumMeshes; ++i) {
            // Nodes refer to meshes by index, so a mesh used by two nodes is counted twice, once
            // at each place.
            const aiMesh* mesh = scene->mMeshes[node->mMeshes[i]];
            if (mesh->mNumVertices == 0) continue;
            std::size_t indices = 0;
            // Summed face by face, because points and lines have fewer than three indices and
            // three times the face count would be wrong.
            for (unsigned f = 0; f < mesh->mNumFaces; ++f) indices += mesh->mFaces[f].mNumIndices;
            shape.emplace_back(mesh->mNumVertices, indices);
        }
        // Pushed last to first so that the first child is popped next: for children A and B, B
        // goes in and then A, and A's whole subtree is visited before B. The test makes `c-- > 0`
        // on an unsigned counter stop at zero without wrapping.
        for (unsigned c = node->mNumChildren; c-- > 0;) stack.push_back(node->mChildren[c]);
    }
    return shape;
}

class ModelRealFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::is_directory(kModels)) GTEST_SKIP() << "assimp-testmodels is not installed";
        LOG.ClearLogs();
    }
    // Runs after a skipped SetUp too, so the service, which is created with the fixture, is
    // released in either case.
    void TearDown() override { DestroyModelService(models); }

    std::vector<ModelMesh> Load(const fs::path& file) { return models->LoadModel(file, folder, name); }

    IModelService* models = CreateModelService(nullptr);
    std::string folder, name;
};

TEST_F(ModelRealFilesTest, PointCloudsAndEmptyPartsLoadWhatTheyHold) {
    struct Case {
        const char* file;
        Shape shape;
    };
    // The pairs are vertices and indices. Point clouds have no indices at all, and the empty solid
    // in the first STL file adds no {0, 0} entry.
    const Case cases[] = {
        {"OBJ/point_cloud.obj", {{3, 0}}},
        {"PLY/points.ply", {{4, 0}}},
        {"PLY/pond.0.ply", {{70051, 0}}},
        {"PLY/issue623.ply", {{24, 0}}},
        {"STL/triangle_with_empty_solid.stl", {{3, 3}}},
        {"STL/triangle_with_two_solids.stl", {{3, 3}, {3, 3}}},
        {"OBJ/testmixed.obj", {{8, 96}}},  // points, lines and triangles in one mesh
    };
    for (const Case& c : cases) {
        LOG.ClearLogs();
        const std::vector<ModelMesh> meshes = Load(kModels / c.file);
        EXPECT_EQ(ShapeOf(meshes), c.shape) << c.file;
        EXPECT_TRUE(LoggedErrors().empty()) << c.file;
        for (const ModelMesh& mesh : meshes) {
            // Callers use these indices to look up vertices, so one that reaches the vertex count
            // would read past the end.
            for (std::uint32_t index : mesh.indices) ASSERT_LT(index, mesh.vertices.size()) << c.file;
        }
    }
}

TEST_F(ModelRealFilesTest, EveryModelOfTheEditorsFormatsAgreesWithAssimp) {
    std::size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kModels)) {
        const std::string extension = LowerExtension(entry.path());
        if (!entry.is_regular_file() || (extension != ".stl" && extension != ".obj" && extension != ".ply" &&
                                         extension != ".fbx"))
            continue;
        ++files;
        // The comparison includes files that neither side can load: both shapes are then empty. A
        // mismatch prints the path, and the loop goes on to the next file.
        EXPECT_EQ(ShapeOf(Load(entry.path())), DirectShape(entry.path())) << entry.path();
    }
    // Without a lower bound the test would pass on an empty directory, having compared nothing.
    EXPECT_GE(files, 60u) << "the package's STL, OBJ, PLY and FBX models";
}

}  // namespace

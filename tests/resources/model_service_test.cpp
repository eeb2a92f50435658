// Model service: imports from STL and OBJ text, vertex defaults, materials by index,
// malformed and tiny files, the cache, the worker's path sets, and the factories.
#include "orvResources/model_service.h"

#include "orvResources/resource_factories.h"
#include "resource_fixtures.h"

namespace {

using namespace orv::test;

// An ASCII STL of a tetrahedron (4 facets), padded past the 64-byte minimum.
std::string TetrahedronStl() {
    // Four points, the origin and one on each axis, make four facets, so an import yields 4 x 3 =
    // 12 indices whether or not the shared corners are joined.
    const char* facets[4][3] = {{"0 0 0", "1 0 0", "0 1 0"},
                                {"0 0 0", "0 1 0", "0 0 1"},
                                {"0 0 0", "0 0 1", "1 0 0"},
                                {"1 0 0", "0 0 1", "0 1 0"}};
    std::string stl = "solid tetra\n";
    for (const auto& facet : facets) {
        // Every facet carries the same zero normal, so corners at one position hold identical
        // data. BrokenPartsAreLeftOutAndTheRestLoads counts on this when it expects the 12 corners
        // to end up as 4 vertices.
        stl += "facet normal 0 0 0\n outer loop\n";
        for (const char* vertex : facet) stl += "  vertex " + std::string(vertex) + "\n";
        stl += " endloop\nendfacet\n";
    }
    return stl + "endsolid tetra\n";
}

// A binary STL whose header promises 10 facets but holds one.
std::string TruncatedBinaryStl() {
    // A binary STL is an 80-byte header, a 4-byte facet count and 50 bytes per facet. This one has
    // 80 + 4 + 50 = 134 bytes where ten facets need 584, yet it is above the 64-byte minimum, so
    // the importer has to reject it and not the size check.
    std::string stl(80, 'h');
    const std::uint32_t count = 10;
    stl.append(reinterpret_cast<const char*>(&count), 4);
    return stl + std::string(50, '\0');
}

// One square of two triangles, optionally with texture coordinates.
std::string SquareObj(bool withUvs) {
    // The leading comment line also serves as padding: without it the plain variant would have 57
    // bytes and fall under the 64-byte minimum, with it there are 92.
    std::string obj = "# a unit square in the z = 0 plane\no square\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n";
    // The upper edge uses 0.25 because 1 - 0.25 = 0.75 appears nowhere in the file. With 0 and 1
    // alone, flipped and unflipped coordinates would hold the same values and a missing flip would
    // go unnoticed.
    if (withUvs) return obj + "vt 0 0\nvt 1 0\nvt 1 0.25\nvt 0 0.25\nf 1/1 2/2 3/3\nf 1/1 3/3 4/4\n";
    return obj + "f 1 2 3\nf 1 3 4\n";
}

// GoogleTest builds a new fixture object for each test, so each one starts with its own folder,
// its own service without materials and both names at "unset". TearDown destroys the service
// before the members go, so the folder is still there while the service shuts down.
class ModelServiceTest : public ::testing::Test {
protected:
    // The logger outlives a single test; without this, errors of an earlier test would turn up in
    // LoggedErrors().
    void SetUp() override { LOG.ClearLogs(); }
    void TearDown() override { DestroyModelService(models); }

    // The folder and the name are output arguments kept in the fixture, so a test can see after
    // the call whether the loader wrote to them.
    std::vector<ModelMesh> Load(const std::string& path) { return models->LoadModel(path, folder, name); }

    TempDir dir;
    IModelService* models = CreateModelService(nullptr);
    // Neither value can come from a path used here, so finding "unset" after a load means that the
    // loader left the argument alone.
    std::string folder = "unset", name = "unset";
};

TEST_F(ModelServiceTest, ImportsAnStlAndSplitsFolderAndName) {
    WriteText(dir / "tooth.left.stl", TetrahedronStl());
    const std::vector<ModelMesh> meshes = Load(dir / "tooth.left.stl");
    ASSERT_EQ(meshes.size(), 1u);
    EXPECT_EQ(meshes[0].indices.size(), 12u);
    EXPECT_FALSE(meshes[0].vertices.empty());
    // An index is only meaningful within its own mesh, so each must stay below that mesh's vertex
    // count.
    for (std::uint32_t index : meshes[0].indices) EXPECT_LT(index, meshes[0].vertices.size());
    EXPECT_EQ(meshes[0].material, nullptr) << "no material service";
    EXPECT_TRUE(meshes[0].textures.empty());
    EXPECT_EQ(folder, dir.str());
    // Only the last dot starts the extension; "left" stays part of the name.
    EXPECT_EQ(name, "tooth.left");
    EXPECT_TRUE(LoggedErrors().empty());

    // A backslash separates folders too (here it is part of a Linux file name).
    WriteText(dir / "models\\tooth.left.stl", TetrahedronStl());
    ASSERT_FALSE(Load(dir / "models\\tooth.left.stl").empty());
    // On disk this is a single file directly inside dir, and no folder "models" exists. The split
    // is done on the text of the path alone, at the last separator of either kind.
    EXPECT_EQ(folder, dir / "models");
    EXPECT_EQ(name, "tooth.left");
}

// The hint given to the importer cannot be seen from outside, so each case pairs a file name with
// a body and reads the hint off the outcome.
TEST_F(ModelServiceTest, ExtensionsAreCleanedAndUnknownOnesFallBackToStl) {
    // OBJ text imports only under the ".obj" hint; STL text imports under any fallback.
    struct Case {
        const char* file;
        std::string body;
        bool imports;
    };
    // "square.o Bj\t" imports only if the blank and the tab are dropped and the case is folded,
    // which leaves "obj". "squareobj" has no dot, so its last letters must not be taken for an
    // extension.
    const Case cases[] = {{"square.OBJ", SquareObj(false), true},
                          {"square.o Bj\t", SquareObj(false), true},
                          {"squareobj", SquareObj(false), false},
                          {"square.3ds", SquareObj(false), false},
                          {"noext", TetrahedronStl(), true},
                          {"shape.3ds", TetrahedronStl(), true}};
    for (const Case& c : cases) {
        LOG.ClearLogs();
        // Reset for each case, otherwise a name set by the previous import could pass for one set
        // by this load.
        name = "unset";
        WriteText(dir / c.file, c.body);
        EXPECT_EQ(!Load(dir / c.file).empty(), c.imports) << c.file;
        // The importer error and the empty result must go together: a failed import is logged, and
        // a successful one leaves no such entry.
        EXPECT_EQ(LoggedError("[ModelService] Assimp error: "), !c.imports) << c.file;
        // A success stores the stem, which for "noext" is the whole file name; a failure must
        // leave the argument as it was.
        EXPECT_EQ(name, c.imports ? fs::path(c.file).stem().string() : "unset") << c.file;
    }
}

TEST_F(ModelServiceTest, MissingChannelsGetTheirDefaultsAndUvsAreFlipped) {
    WriteText(dir / "plain.obj", SquareObj(false));
    const std::vector<ModelMesh> plain = Load(dir / "plain.obj");
    ASSERT_EQ(plain.size(), 1u);
    // Two triangles of three corners give 6 indices, however many vertices remain once shared
    // corners are joined.
    EXPECT_EQ(plain[0].indices.size(), 6u);
    for (const orvgeom::nsVertex& v : plain[0].vertices) {
        EXPECT_EQ(v.tangent, glm::vec3(1, 0, 0));
        EXPECT_EQ(v.bitangent, glm::vec3(0, 1, 0));
        EXPECT_EQ(v.texCoords, glm::vec2(0, 0));
        // The square lies in the z = 0 plane, so its normal runs along z. The absolute value
        // leaves the sign open, since that depends on the winding.
        EXPECT_NEAR(std::abs(v.normal.z), 1.0f, 1e-4f) << "generated smooth normals";
        EXPECT_EQ(v.color, glm::vec4(1.0f)) << "members the loader does not set keep their defaults";
    }
    WriteText(dir / "uv.obj", SquareObj(true));
    const std::vector<ModelMesh> uv = Load(dir / "uv.obj");
    ASSERT_EQ(uv.size(), 1u);
    bool sawFlipped = false;
    // The file's 0.25 must arrive as 1 - 0.25 = 0.75. Any vertex may carry it, so the check does
    // not depend on the order in which the importer returns them.
    for (const orvgeom::nsVertex& v : uv[0].vertices) sawFlipped |= std::abs(v.texCoords.y - 0.75f) < 1e-5f;
    EXPECT_TRUE(sawFlipped);
    EXPECT_NE(uv[0].vertices[0].tangent, glm::vec3(0.0f));
}

TEST_F(ModelServiceTest, TinyGarbageAndMissingFilesFailCleanly) {
    std::string garbage(4096, '\0');
    // 131 is odd, so each run of 256 bytes holds every byte value once. The pattern is fixed,
    // which keeps a failure repeatable.
    for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>(i * 131 + 7);
    struct Case {
        const char* file;
        std::string body;
        const char* error;
    };
    // The 63 and 64 byte files sit on either side of the minimum: the first is refused for its
    // size, the second gets as far as the importer and fails there. The expected messages tell the
    // two stages apart.
    const Case cases[] = {
        {"63.stl", std::string(63, 'x'), "[ModelService] Failed to read or too small: "},
        {"64.stl", std::string(64, 'x'), "[ModelService] Assimp error: "},
        {"garbage.fbx", garbage, "[ModelService] Assimp error: "},
        {"garbage.dae", garbage, "[ModelService] Assimp error: "},
        {"cut.stl", TruncatedBinaryStl(), "[ModelService] Assimp error: "},
        {"empty.obj", "", "[ModelService] Failed to read or too small: "},
    };
    for (const Case& c : cases) {
        LOG.ClearLogs();
        WriteText(dir / c.file, c.body);
        EXPECT_TRUE(Load(dir / c.file).empty()) << c.file;
        EXPECT_TRUE(LoggedError(c.error)) << c.file;
        // The loop never resets folder and name, so a single write by any failing load would show
        // here and in the cases after it.
        EXPECT_EQ(folder, "unset");
        EXPECT_EQ(name, "unset");
    }
    LOG.ClearLogs();
    // Whatever the failed read prints to standard error is captured and dropped; the logged error
    // is what counts.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(Load(dir / "absent.stl").empty());
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(LoggedError("[ModelService] Failed to read or too small: " + (dir / "absent.stl")));
}

// A small PLY of three vertices and the given face lines (each "3 a b c").
std::string Ply(const std::vector<std::string>& faces) {
    // The face count in the header is taken from the list, so header and body agree even for an
    // empty list, which gives a bare point cloud. There are three vertices, so an index of 3 or
    // more points past them.
    std::string ply = "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
                      "property float z\nelement face " + std::to_string(faces.size()) +
                      "\nproperty list uchar int vertex_indices\nend_header\n0 0 0\n1 0 0\n0 1 0\n";
    for (const std::string& face : faces) ply += face + "\n";
    return ply;
}

TEST_F(ModelServiceTest, BrokenPartsAreLeftOutAndTheRestLoads) {
    struct Case {
        const char* file;
        std::string body;
        std::vector<std::pair<std::size_t, std::size_t>> shape;  // per mesh: vertices, indices
    };
    // In past.ply the face naming vertex 7 is dropped and the face 0 1 2 stays, giving 3 vertices
    // and 3 indices. The cloud keeps its 3 vertices without any index. The first solid of the STL
    // has no facet, so only the tetrahedron is left, with 4 vertices and 12 indices.
    const Case cases[] = {
        // Past Assimp's own steps such a face corrupts the importer's heap.
        {"past.ply", Ply({"3 0 1 2", "3 0 1 7"}), {{3, 3}}},
        {"cloud.ply", Ply({}), {{3, 0}}},
        {"empty_part.stl", "solid none\nendsolid none\n" + TetrahedronStl(), {{4, 12}}},
    };
    for (const Case& c : cases) {
        LOG.ClearLogs();
        WriteText(dir / c.file, c.body);
        // Collected as pairs so that one comparison covers the number of meshes, their order and
        // their sizes.
        std::vector<std::pair<std::size_t, std::size_t>> shape;
        for (const ModelMesh& mesh : Load(dir / c.file))
            shape.emplace_back(mesh.vertices.size(), mesh.indices.size());
        EXPECT_EQ(shape, c.shape) << c.file;
        // Leaving a part out is not treated as an error as long as something remains to be shown.
        EXPECT_TRUE(LoggedErrors().empty()) << c.file;
    }
    // Nothing left to show is a failed import.
    WriteText(dir / "empty.stl", "solid a\nendsolid a\nsolid b\nendsolid b\n" + std::string(40, ' '));
    // The two empty solids take 38 bytes and the 40 blanks bring the file to 78, past the 64-byte
    // minimum. The failure therefore comes from the import and not from the size check.
    EXPECT_TRUE(Load(dir / "empty.stl").empty());
    EXPECT_TRUE(LoggedError("[ModelService] Assimp error: the file holds no mesh with vertices"));
}

TEST_F(ModelServiceTest, SecondLoadComesFromTheCache) {
    WriteText(dir / "cached.stl", TetrahedronStl());
    const std::vector<ModelMesh> first = Load(dir / "cached.stl");
    // With the file gone, reading the disk again would fail, so the second result can only come
    // from what the service kept.
    fs::remove(dir / "cached.stl");
    // The first load has already set both, so they are cleared to show that a cache hit fills them
    // in again.
    folder = name = "";
    const std::vector<ModelMesh> second = Load(dir / "cached.stl");
    ASSERT_EQ(second.size(), first.size());
    EXPECT_EQ(second[0].indices, first[0].indices);
    EXPECT_EQ(name, "cached");
    EXPECT_EQ(folder, dir.str());
}

TEST(ModelServiceMaterials, MeshesTakeTheMaterialLoadedAtTheirIndex) {
    TempDir dir;
    TextureServiceImpl textures;
    // Nothing is ever loaded into this one, so it has no material at any index and the mesh must
    // get a null pointer.
    IMaterialService* none = CreateMaterialService(&textures);
    IMaterialService* one = CreateMaterialService(&textures);
    WriteText(dir / "red.mat", "return { name = 'red' }");
    // Both files are Lua chunks: the list returns paths, and the chunk at each path returns a
    // material's table.
    WriteText(dir / "list.lua", "return { '" + (dir / "red.mat") + "' }");
    one->InitFromFiles(dir / "list.lua", "");
    one->SetPriorityList({"red"});
    one->LoadAll();
    WriteText(dir / "m.obj", SquareObj(false));

    std::string folder, name;
    IModelService* withNone = CreateModelService(none);
    IModelService* withOne = CreateModelService(one);
    EXPECT_EQ(withNone->LoadModel(dir / "m.obj", folder, name).at(0).material, nullptr);
    // The returned vector is a temporary that is gone after this line, so the material has to
    // belong to something that lives longer. The service "one" is destroyed only after the name
    // has been read.
    const M_Material* material = withOne->LoadModel(dir / "m.obj", folder, name).at(0).material;
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->name, "red");
    // The model services go first because they were given pointers to the material services.
    DestroyModelService(withOne);
    DestroyModelService(withNone);
    DestroyMaterialService(one);
    DestroyMaterialService(none);
}

TEST_F(ModelServiceTest, WorkerTellsFailedImportsFromReadyOnesAndRetriesThem) {
    const std::string good = dir / "good.stl", bad = dir / "bad.stl";
    WriteText(good, TetrahedronStl());
    // 100 bytes pass the size check, so this file fails inside the importer.
    WriteText(bad, std::string(100, 'z'));
    testing::internal::CaptureStdout();
    // All requests are made before the worker starts, so the repeated one is sure to meet a path
    // that is still waiting. That makes the "skipped" message independent of timing.
    models->RequestModelLoad(good);
    models->RequestModelLoad(good);
    models->RequestModelLoad(bad);
    models->StartModelWorker();
    // The second start is deliberate: the call has to be tolerated when a worker has already been
    // started.
    models->StartModelWorker();
    // A poller stops waiting for either, and can tell them apart.
    ASSERT_TRUE(WaitFor([&] { return models->IsModelReady(good) && models->IsModelReady(bad); }));
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("[ModelService]Deferred load skipped (already loading/ready): " + good), std::string::npos);
    // The bad path was requested only once so far, so no skip message may name it.
    EXPECT_EQ(out.find("bad.stl"), std::string::npos);
    EXPECT_FALSE(models->IsModelFailed(good));
    EXPECT_TRUE(models->IsModelFailed(bad));
    EXPECT_TRUE(LoggedError("[ModelService] Assimp error: "));

    // A new request of the failed path retries it, and succeeds once the file is fixed.
    WriteText(bad, TetrahedronStl());
    testing::internal::CaptureStdout();
    models->RequestModelLoad(bad);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "not skipped";
    // Ready alone would prove nothing, since it already held for the failed import. The retry is
    // over only when the path is ready and no longer marked as failed.
    ASSERT_TRUE(WaitFor([&] { return models->IsModelReady(bad) && !models->IsModelFailed(bad); }));
    Load(bad);
    // A failed load leaves the name untouched, so finding "bad" here shows that the load went
    // through.
    EXPECT_EQ(name, "bad");
}

TEST_F(ModelServiceTest, DeferredModelsGoToTheWorkerWhenAskedForDirectly) {
    WriteText(dir / "later.stl", TetrahedronStl());
    WriteText(dir / "done.stl", TetrahedronStl());
    models->StartModelWorker();
    testing::internal::CaptureStdout();
    // This file goes through the worker first, so that the registration below meets one path that
    // is already ready and one that is new.
    models->RequestModelLoad(dir / "done.stl");
    ASSERT_TRUE(WaitFor([&] { return models->IsModelReady(dir / "done.stl"); }));
    models->RegisterDeferredModels({dir / "later.stl", dir / "done.stl"});
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("[ModelService] Deferred model registered: " + (dir / "later.stl")),
              std::string::npos);
    EXPECT_EQ(out.find("registered: " + (dir / "done.stl")), std::string::npos);

    // The worker has been running all along, but registering a path must not hand it over; only
    // the direct load on the next line does.
    EXPECT_FALSE(models->IsModelReady(dir / "later.stl"));
    // The caller gets its meshes from this call itself, while the worker takes up the same path in
    // the background and later marks it ready.
    EXPECT_FALSE(Load(dir / "later.stl").empty());
    EXPECT_TRUE(WaitFor([&] { return models->IsModelReady(dir / "later.stl"); }));
}

TEST(ModelServiceLifetime, DestroyingWithQueuedRequestsDrainsThem) {
    TempDir dir;
    IModelService* models = CreateModelService(nullptr);
    LOG.ClearLogs();
    // Tiny files at the back of the queue: their errors show the worker reached the end.
    for (int i = 0; i < 12; ++i) {
        const std::string path = dir / ("q" + std::to_string(i) + ".stl");
        // Files 0 to 7 import without an error. Files 8 to 11 hold 10 bytes, under the 64-byte
        // minimum, and log one error each, which makes the 4 expected below.
        WriteText(path, i < 8 ? TetrahedronStl() : std::string(10, 'x'));
        models->RequestModelLoad(path);
    }
    models->StartModelWorker();
    // The log is read right after this call without any waiting, so destroying must let the worker
    // finish the queue first. If waiting requests were dropped, fewer than 4 errors would be
    // found.
    DestroyModelService(models);
    const std::vector<std::string> errors = LoggedErrors();
    ASSERT_EQ(errors.size(), 4u);
    // A reverse search from position 0 can match only at the very start, which makes it a test for
    // the prefix.
    for (const std::string& error : errors)
        EXPECT_EQ(error.rfind("[ModelService] Failed to read or too small: ", 0), 0u) << error;
}

TEST(ResourceFactories, GlobalServicesFollowCreateAndDestroy) {
    // Repeated calls give the same texture service, which is also the global one. The model
    // factory further down differs: its latest service takes over as the global one.
    EXPECT_EQ(CreateTextureService(), CreateTextureService());
    EXPECT_EQ(CreateTextureService(), GetGlobalTextureService());
    DestroyTextureService(GetGlobalTextureService());
    // The getter must still return a service that can be used after the destroy call.
    EXPECT_FALSE(GetGlobalTextureService()->HasTexture("nothing"));
    // Both destroy functions have to accept null, so callers need no check of their own.
    DestroyMaterialService(nullptr);
    DestroyModelService(nullptr);

    IModelService* first = CreateModelService(nullptr);
    IModelService* second = CreateModelService(nullptr);
    EXPECT_EQ(GetGlobalModelService(), second);
    // Destroying an older service must leave the global pointer alone, because it refers to the
    // second one. Destroying the second must reset it, or it would point at freed memory.
    DestroyModelService(first);
    EXPECT_EQ(GetGlobalModelService(), second);
    DestroyModelService(second);
    EXPECT_EQ(GetGlobalModelService(), nullptr);

    IModelService* third = CreateModelService(nullptr);
    // The global pointer is detached by hand, so the destroy call has to cope with a service that
    // is no longer the global one.
    SetGlobalModelService(nullptr);
    DestroyModelService(third);
    EXPECT_EQ(GetGlobalModelService(), nullptr);
}

}  // namespace

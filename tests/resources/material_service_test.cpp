// Material service: material files on disk and in archives, key types and fallbacks,
// broken files, texture keys, priority loading, the worker and its shutdown.
#include "orvResources/material_service.h"

#include <filesystem>

#include "orvResources/resource_factories.h"
#include "resource_fixtures.h"

namespace {

using namespace orv::test;

// Owns a service over its own texture service, destroyed in the host's order.
struct Services {
    // The service below gets this object's address, so textures has to be declared first: members
    // are built in declaration order and destroyed in reverse.
    TextureServiceImpl textures;
    IMaterialService* materials = CreateMaterialService(&textures);
    // The destructor body runs before any member is destroyed, so a worker still draining its
    // queue finds the texture service alive.
    ~Services() { DestroyMaterialService(materials); }
};

// Each test gets a fresh directory and a fresh pair of services, so indices and loaded counts
// start from zero. Tests that need the worker start it themselves; otherwise only priority files
// are loaded, on the test's own thread.
class MaterialServiceTest : public ::testing::Test {
protected:
    void SetUp() override { LOG.ClearLogs(); }

    // Writes the list file naming paths and hands it to InitFromFiles.
    void InitWith(const std::vector<std::string>& paths) {
        // Lua accepts a trailing comma in a table, so every path can be followed by one. Paths go
        // in unescaped, so a quote or a backslash in a path would change the list.
        std::string list = "return {";
        for (const std::string& path : paths) list += "\"" + path + "\",";
        WriteText(dir / "list.lua", list + "}");
        s.materials->InitFromFiles(dir / "list.lua", "");
    }
    // Writes a material file returning body and loads it on this thread.
    const M_Material* LoadOne(const std::string& file, const std::string& body) {
        // Returns null when the file yields no material. Index 0 is the first material the service
        // stored, so a second call within one test can get the earlier file's material back; such
        // tests look theirs up by name instead.
        WriteText(dir / file, body);
        InitWith({dir / file});
        // Priority entries are file stems: "full.mat" is matched by "full". Without this entry
        // LoadAll would only queue the file, and the GetByIndex below would find nothing.
        s.materials->SetPriorityList({orv::test::fs::path(file).stem().string()});
        s.materials->LoadAll();
        return s.materials->GetByIndex(0);
    }

    // Declared before the services so that it is destroyed after them: files that the worker has
    // still to read stay on disk until its queue is drained.
    TempDir dir;
    Services s;
};

TEST_F(MaterialServiceTest, ReadsEveryKeyOfTheTable) {
    // The fourth number in Color and the unknown key extra are there to be ignored: neither may
    // fail the load or disturb the other values.
    const M_Material* m = LoadOne("full.mat", R"(return {
        name = "Gold", albedoTexturePath = "a.png", normalTexturePath = "n.png",
        metallicTexturePath = "m.png", roughnessTexturePath = "r.png", aoTexturePath = "ao.png",
        useEmission = true, emissionAmplitude = 0.5, emissionStrength = 2, emissionFrequency = 3,
        emissionTexturePath = "e.png", emissionColor = {0.1, 0.2, 0.3}, specularIntensity = 0.7,
        metallicSaturation = 0.6, roughnessSaturation = 0.5, aoSaturation = 0.4,
        normalSaturation = 0.3, transparency = 0.25, Color = {1, 0.5, 0.25, 99}, extra = 1 })");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->name, "Gold");
    EXPECT_EQ(m->albedoTexturePath, "a.png");
    EXPECT_EQ(m->aoTexturePath, "ao.png");
    EXPECT_EQ(m->emissionTexturePath, "e.png");
    EXPECT_TRUE(m->useEmission);
    EXPECT_FLOAT_EQ(m->emissionStrength, 2.0f);
    EXPECT_FLOAT_EQ(m->emissionFrequency, 3.0f);
    EXPECT_FLOAT_EQ(m->emissionColor.z, 0.3f);
    EXPECT_FLOAT_EQ(m->specularIntensity, 0.7f);
    EXPECT_FLOAT_EQ(m->normalSaturation, 0.3f);
    EXPECT_FLOAT_EQ(m->transparency, 0.25f);
    EXPECT_EQ(m->Color, glm::vec3(1.0f, 0.5f, 0.25f));
    EXPECT_EQ(m->albedoTextureKey, "") << "a texture found nowhere leaves its key empty";
    EXPECT_EQ(s.materials->GetByName("Gold"), m);
    // Readiness is asked by the material's own name. Once the table gives one, the file's stem,
    // "full", no longer finds it.
    EXPECT_TRUE(s.materials->GetIsReadyForMaterial("Gold"));
    EXPECT_FALSE(s.materials->GetIsReadyForMaterial("full"));
}

// A file on disk reads as Lua's own file loader would: a byte-order mark and a first line
// starting with '#' are skipped, and line numbers still count that line.
TEST_F(MaterialServiceTest, DiskFilesSkipWhatLuasFileLoaderSkips) {
    const struct {
        const char* file;
        const char* body;
    } cases[] = {
        {"bom.mat", "\xEF\xBB\xBFreturn { name = 'bom' }"},
        {"hash.mat", "#!/usr/bin/env lua\nreturn { name = 'hash' }"},
    };
    for (const auto& c : cases) {
        // The returned pointer is not used, since on the second pass index 0 may still be the
        // material of the first. The lookup by name shows that this very file was loaded.
        LoadOne(c.file, c.body);
        EXPECT_NE(s.materials->GetByName(orv::test::fs::path(c.file).stem().string()), nullptr) << c.file;
    }
    testing::internal::CaptureStderr();
    LoadOne("line.mat", "# comment\nerror('two')");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("line.mat:2: two"), std::string::npos);
}

TEST_F(MaterialServiceTest, ValuesOfTheWrongTypeKeepTheirDefaults) {
    // None of these values is converted: the number 1 is not a boolean, and the string "0.5" is
    // not a number although Lua itself could turn it into one. Color is a table of the right type
    // but too short, which is a different case from a wrong type.
    const M_Material* m = LoadOne("brick.mat", R"(return {
        useEmission = 1, transparency = "0.5", emissionColor = "red", Color = {0.75},
        albedoTexturePath = 5, specularIntensity = true })");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->name, "brick") << "without a name the disk file's stem names it";
    EXPECT_FALSE(m->useEmission);
    EXPECT_FLOAT_EQ(m->transparency, 1.0f);
    EXPECT_EQ(m->emissionColor, glm::vec3(0.0f));
    // A short table fills the components it has: {0.75} sets x, and y and z come out as 0.
    EXPECT_EQ(m->Color, glm::vec3(0.75f, 0.0f, 0.0f));
    EXPECT_EQ(m->albedoTexturePath, "");
    EXPECT_FLOAT_EQ(m->specularIntensity, 0.2f);
}

TEST_F(MaterialServiceTest, BrokenFilesAreReportedCountedAndNotStored) {
    struct Case {
        const char* file;
        const char* body;
        const char* message;
    };
    // Each row pairs a body with the start of the message expected for it. Compile errors and
    // refused bytecode count as failing to load, errors raised while running or while reading the
    // table's fields as failing to run, and a result that is not a table has its own message.
    // "meta.mat" and "readloops.mat" return normally and only fail when the service reads a key
    // through __index.
    const Case cases[] = {
        {"syntax.mat", "return {", "[Lua] Failed to load "},
        {"raises.mat", "error('boom')", "[Lua] Failed to run "},
        {"nothing.mat", "local x = 1", "[Lua] Expected table in "},
        {"number.mat", "return 42", "[Lua] Expected table in "},
        {"meta.mat", "return setmetatable({}, {__index = function() error('trap') end})",
         "[Lua] Failed to run "},
        {"nolib.mat", "return { name = string.upper('x') }", "[Lua] Failed to run "},
        {"bytecode.mat", "\x1bLua\x54\x00", "[Lua] Failed to load "},
        // Files that would hang the loader run out of their budget and the next one loads.
        {"loops.mat", "while true do end", "[Lua] Failed to run "},
        {"readloops.mat", "return setmetatable({}, {__index = function() while true do end end})",
         "[Lua] Failed to run "},
    };
    std::vector<std::string> paths;
    for (const Case& c : cases) {
        WriteText(dir / c.file, c.body);
        paths.push_back(dir / c.file);
    }
    paths.push_back(dir / "missing.mat");  // neither on disk nor in an archive
    std::filesystem::create_directory(dir / "folder.mat");  // on disk but no file: not looked up in the archives
    paths.push_back(dir / "folder.mat");
    WriteText(dir / "good.mat", "return { name = 'good' }");
    paths.push_back(dir / "good.mat");
    InitWith(paths);

    testing::internal::CaptureStderr();
    // No priority list was set, so this only queues the files, and the worker started next reads
    // them all.
    s.materials->LoadAll();
    s.materials->StartAsyncWorker();
    // Failed files have to count as loaded too, or this wait would never end. The capture stops
    // right after it, so a file's report must be on stderr by the time the file is counted.
    ASSERT_TRUE(WaitFor([&] { return s.materials->GetLoaded() == s.materials->GetTotal(); }));
    const std::string err = testing::internal::GetCapturedStderr();

    // Message and path are searched as one string, so a row cannot pass on the report of another
    // file.
    for (const Case& c : cases) EXPECT_NE(err.find(c.message + (dir / c.file)), std::string::npos) << c.file;
    EXPECT_NE(err.find("[Lua] Failed to read (VFS) " + (dir / "missing.mat")), std::string::npos);
    EXPECT_NE(err.find("[Lua] Failed to load " + (dir / "folder.mat")), std::string::npos);
    EXPECT_EQ(err.find("(VFS) " + (dir / "folder.mat")), std::string::npos);
    EXPECT_NE(err.find("boom"), std::string::npos);
    // The path appears twice: once from the service's own prefix and once from the error text,
    // which names the file that ran out of budget.
    EXPECT_NE(err.find((dir / "loops.mat") + ": " + (dir / "loops.mat") + " exceeded its instruction budget"),
              std::string::npos);
    EXPECT_NE(err.find((dir / "readloops.mat") + " exceeded its instruction budget"), std::string::npos);
    // The nine rows above plus "missing.mat", "folder.mat" and "good.mat" make 12: a path that
    // cannot be read still belongs to the total.
    EXPECT_EQ(s.materials->GetTotal(), 12);
    EXPECT_EQ(s.materials->GetByName(""), nullptr) << "a failure is not a material";
    EXPECT_EQ(s.materials->GetAllMaterials().size(), 1u);
    ASSERT_NE(s.materials->GetByIndex(0), nullptr);
    EXPECT_EQ(s.materials->GetByIndex(0)->name, "good") << "failures shift no index";
    // Only "good" was stored, so index 1 is past the end. Like the negative index on the next
    // line, it gives null and not an error.
    EXPECT_EQ(s.materials->GetByIndex(1), nullptr);
    EXPECT_EQ(s.materials->GetByIndex(-1), nullptr);
}

TEST_F(MaterialServiceTest, ArchiveFilesAreNamedByTheirPathAndResolveTheirTextures) {
    // Nothing is written to disk under these paths, so both the materials and their textures have
    // to come from the archive. "tex/bad.png" exists there but does not decode, which separates a
    // broken texture from an absent one.
    MountedArchive archive(
        dir, {ArchiveText("materials/brick.mat", "return { albedoTexturePath = 'tex/brick.png' }"),
              ArchiveText("materials/bad.mat", "return { normalTexturePath = 'tex/bad.png' }"),
              {"tex/brick.png", MakePng(2, 2, 3)},
              ArchiveText("tex/bad.png", "not a png")});
    InitWith({"materials/brick.mat", "materials/bad.mat"});
    // Priority still goes by stem here, although the materials end up named by their whole archive
    // path.
    s.materials->SetPriorityList({"brick", "bad"});
    s.materials->LoadAll();
    const M_Material* brick = s.materials->GetByName("materials/brick.mat");
    ASSERT_NE(brick, nullptr);
    // The key is "material/" followed by the stem of the texture file: "tex/brick.png" gives
    // "material/brick". The material's own name plays no part in it.
    EXPECT_EQ(brick->albedoTextureKey, "material/brick");
    EXPECT_TRUE(s.textures.HasTexture("material/brick"));
    const M_Material* bad = s.materials->GetByName("materials/bad.mat");
    // A texture that fails to decode does not fail its material: the material is stored and just
    // that key stays empty.
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(bad->normalTextureKey, "");
    EXPECT_TRUE(LoggedError("[MaterialService] Failed to load texture (VFS): tex/bad.png"));
}

TEST_F(MaterialServiceTest, DiskTexturesLoadOnceUnderTheirStemKey) {
    // Both files share the stem "wood" and so the key "material/wood". Their widths, 2 and 4, show
    // later which of them was kept.
    WriteBytes(dir / "one/wood.png", MakePng(2, 2, 4));
    WriteBytes(dir / "two/wood.png", MakePng(4, 4, 4));
    WriteText(dir / "broken.png", "garbage");
    WriteText(dir / "a.mat", "return { name = 'a', albedoTexturePath = '" + (dir / "one/wood.png") +
                                 "', roughnessTexturePath = '" + (dir / "broken.png") + "' }");
    WriteText(dir / "b.mat", "return { name = 'b', albedoTexturePath = '" + (dir / "two/wood.png") + "' }");
    InitWith({dir / "a.mat", dir / "b.mat"});
    // As priority files both materials load inside LoadAll, "a" before "b", so the outcome does
    // not depend on the worker's timing.
    s.materials->SetPriorityList({"a", "b"});
    s.materials->LoadAll();
    EXPECT_EQ(s.materials->GetByName("a")->albedoTextureKey, "material/wood");
    EXPECT_EQ(s.materials->GetByName("a")->roughnessTextureKey, "");
    EXPECT_EQ(s.materials->GetByName("b")->albedoTextureKey, "material/wood");
    TextureRawData raw = s.textures.GetRawByName("material/wood");
    EXPECT_EQ(raw.width, 2) << "the first file of a stem wins";
    // GetRawByName hands its pixel data to the caller, who has to give it back here or it would
    // leak.
    s.textures.FreeRawData(raw.data);
    EXPECT_TRUE(LoggedError("[MaterialService] Failed to load texture (FS): " + (dir / "broken.png")));
}

TEST_F(MaterialServiceTest, PriorityFilesLoadAtOnceTheRestWaitForTheWorker) {
    for (const char* name : {"stone", "brick", "wood"}) {
        WriteText(dir / (std::string(name) + ".mat"), "return {}");
    }
    WriteText(dir / "second.lua", "return { '" + (dir / "wood.mat") + "' }");
    WriteText(dir / "first.lua", "return { '" + (dir / "stone.mat") + "', '" + (dir / "brick.mat") + "' }");
    s.materials->InitFromFiles(dir / "first.lua", dir / "second.lua");
    EXPECT_EQ(s.materials->GetTotal(), 3);
    // "brick" is the second entry of the first list. Loading it ahead of the others gives it index
    // 0, because indices follow the order of storing, not of the lists.
    s.materials->SetPriorityList({"brick"});
    s.materials->LoadAll();
    EXPECT_EQ(s.materials->GetLoaded(), 1);
    EXPECT_EQ(s.materials->GetByIndex(0)->name, "brick");
    EXPECT_EQ(s.materials->GetByName("stone"), nullptr);

    s.materials->StartAsyncWorker();
    s.materials->StartAsyncWorker();  // a second call must not end the process
    ASSERT_TRUE(WaitFor([&] {
        s.materials->GetByIndex(1);  // the UI thread reads while the worker stores
        return s.materials->GetLoaded() == 3;
    }));
    // The worker keeps list order for what is left: "stone" from the first list, then "wood" from
    // the second.
    EXPECT_EQ(s.materials->GetByIndex(1)->name, "stone");
    EXPECT_EQ(s.materials->GetByIndex(2)->name, "wood");
    s.materials->LoadStep();  // nothing to step through
    EXPECT_EQ(s.materials->GetLoaded(), 3);
}

TEST_F(MaterialServiceTest, ReloadingANameOverwritesInPlaceAndCountsTwice) {
    WriteText(dir / "x.mat", "return { name = 'same', transparency = 0.1 }");
    WriteText(dir / "y.mat", "return { name = 'same', transparency = 0.9 }");
    InitWith({dir / "x.mat", dir / "y.mat"});
    s.materials->SetPriorityList({"x", "y"});
    s.materials->LoadAll();
    // The loaded count goes by files and the material list by names, so two files of one name give
    // 2 and 1. Waiting for GetLoaded to reach GetTotal therefore still works when names repeat.
    EXPECT_EQ(s.materials->GetLoaded(), 2);
    EXPECT_EQ(s.materials->GetAllMaterials().size(), 1u);
    // The later file wins: 0.9 from "y.mat" replaces 0.1 from "x.mat", at the index the first one
    // got.
    EXPECT_FLOAT_EQ(s.materials->GetByIndex(0)->transparency, 0.9f);
    EXPECT_EQ(s.materials->GetByIndex(1), nullptr);
}

// These tests destroy the service themselves to see what that call waits for, so they do without
// the fixture, whose destructor would destroy it too.
TEST(MaterialServiceLifetime, DestroyingWaitsForEveryQueuedFile) {
    TempDir dir;
    TextureServiceImpl textures;
    IMaterialService* materials = CreateMaterialService(&textures);
    const std::vector<std::uint8_t> png = MakePng(1, 1, 3);
    for (int i = 0; i < 40; ++i) {
        const std::string id = std::to_string(i);
        WriteBytes(dir / ("t" + id + ".png"), png);
        const std::string path = dir / ("m" + id + ".mat");
        WriteText(path,
                  "return { name = 'm" + id + "', aoTexturePath = '" + (dir / ("t" + id + ".png")) + "' }");
        // Queued before the worker exists, so the queue is as long as it can be when destruction
        // begins.
        materials->LoadMaterialAsync(path);
    }
    materials->StartAsyncWorker();
    DestroyMaterialService(materials);  // returns only after the queue is drained
    // The material service is gone by now, so its results are checked through the texture service,
    // which outlives it. Each material names a texture of its own, so a single dropped file would
    // show up as a missing key.
    for (int i = 0; i < 40; ++i) EXPECT_TRUE(textures.HasTexture("material/t" + std::to_string(i))) << i;
    // Destroying null has to be a harmless call.
    DestroyMaterialService(nullptr);
}

TEST(MaterialServiceLifetime, QueuedFilesAllLoadBeforeDestruction) {
    // Files queued by LoadAll, with the worker started just before the service is destroyed:
    // each file is slow enough that most are still queued when destruction begins.
    TempDir dir;
    TextureServiceImpl textures;
    auto* materials = CreateMaterialService(&textures);
    const std::vector<std::uint8_t> png = MakePng(1, 1, 3);
    std::string list = "return {";
    for (int i = 0; i < 20; ++i) {
        const std::string id = std::to_string(i);
        WriteBytes(dir / ("q" + id + ".png"), png);
        const std::string path = dir / ("q" + id + ".mat");
        // The empty loop makes each file slow to run, yet it must stay within the instruction
        // budget that stops "loops.mat", or the file would fail and its texture would never load.
        WriteText(path, "for i = 1, 200000 do end return { normalTexturePath = '" + (dir / ("q" + id + ".png")) +
                            "' }");
        list += "'" + path + "',";
    }
    WriteText(dir / "list.lua", list + "}");
    materials->InitFromFiles(dir / "list.lua", "");
    materials->LoadAll();
    EXPECT_EQ(materials->GetLoaded(), 0) << "nothing is a priority: all wait for the worker";
    materials->StartAsyncWorker();
    DestroyMaterialService(materials);
    // A texture is loaded only as part of loading its material, so the keys q0 to q19 show that
    // every queued file was read.
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(textures.HasTexture("material/q" + std::to_string(i))) << i;
}

}  // namespace

// Model imports in a child process: what a crash, a hang, a limit or a bad reply of the
// importer becomes, that the service goes on with the next request, which importer serves
// the next import, the child's limits, and the settings that set them.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

#include "orvCore/config.h"
#include "resource_fixtures.h"
#include "resources/model_import_protocol.h"
#include "resources/model_service_impl.h"

namespace {

using namespace orv::test;
namespace protocol = orv::res::import_protocol;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitizedBuild = true;  // the service leaves the address space unlimited there
#else
constexpr bool kSanitizedBuild = false;
#endif

// 256 MiB, or 268435456 bytes. The error texts expected below print it in MiB, and the limits test
// prints it in bytes.
constexpr std::uint64_t kMemoryLimit = std::uint64_t{256} << 20;

// Every logged error on one line, for failure messages.
std::string AllErrors() {
    std::string all;
    for (const std::string& error : LoggedErrors()) all += error + " | ";
    return all;
}

// A fake importer's instruction line, padded past the service's 64-byte minimum.
std::string Command(const std::string& command) {
    // Even the shortest command used here, "pid", comes to 3 + 70 + 1 = 74 bytes. A shorter file
    // could be turned away by the service before any importer saw it.
    return command + std::string(70, ' ') + "\n";
}

// A reply as the importer frames it: its size, then the reply itself.
std::string Framed(const std::string& reply) {
    // The size is eight bytes wide in the machine's own byte order and does not count itself, so a
    // framed reply is reply.size() + 8 bytes long.
    const std::uint64_t size = reply.size();
    return std::string(reinterpret_cast<const char*>(&size), sizeof size) + reply;
}

// Builds importer replies field by field, as the protocol lays them out.
struct Reply {
    // Pointer and length are both given, so exactly the magic's own bytes are taken and no
    // terminator is needed.
    std::string bytes{protocol::kMagic, sizeof protocol::kMagic};

    Reply& U32(std::uint32_t value) { return Raw(&value, sizeof value); }
    Reply& Float(float value) { return Raw(&value, sizeof value); }
    // Text is a 32-bit length and then the characters, with no terminator. An empty text is just
    // the length 0.
    Reply& Text(const std::string& text) {
        U32(static_cast<std::uint32_t>(text.size()));
        return Raw(text.data(), text.size());
    }
    Reply& Raw(const void* data, std::size_t size) {
        bytes.append(static_cast<const char*>(data), size);
        return *this;
    }
    // A mesh named name of three vertices (vertex v at (v, 2v, 3v), uv (v, -v)) and the indices.
    Reply& Triangle(const std::string& name, std::int32_t material, const std::vector<std::uint32_t>& indices) {
        // The material is signed and goes out raw, since -1 is a value the tests send.
        Text(name).Raw(&material, sizeof material).U32(3);
        for (int v = 0; v < 3; ++v) {
            // The order is position, normal, tangent, bitangent, then uv. Vertex 2 is sent as
            // position (2, 4, 6) and uv (2, -2), which the worker test below checks again on
            // arrival.
            const float f[protocol::kFloatsPerVertex] = {float(v), 2.0f * v, 3.0f * v, 0, 0, 1, 1, 0, 0,
                                                         0,        1,        0,        float(v), -float(v)};
            Raw(f, sizeof f);
        }
        // Indices are sent unchecked, so a test can point past the three vertices on purpose.
        U32(static_cast<std::uint32_t>(indices.size()));
        return Raw(indices.data(), indices.size() * sizeof(std::uint32_t));
    }
    // A fake importer's model that has it send this reply.
    std::string File() const { return Command("reply") + Framed(bytes); }
};

class ModelImportProcessTest : public ::testing::Test {
protected:
    void SetUp() override { LOG.ClearLogs(); }

    orv::res::ModelImportSettings FakeSettings() const {
        // The time limit is short because tests that hang the importer wait for all of it.
        return {ORV_FAKE_IMPORTER, std::chrono::milliseconds(300), kMemoryLimit};
    }
    // Loads a file holding body through a service with the given settings.
    std::vector<ModelMesh> LoadWith(const orv::res::ModelImportSettings& settings, const std::string& body,
                                    const std::string& file = "model.stl") {
        WriteText(dir / file, body);
        // Every call builds a service and destroys it on return, so whatever carries over from one
        // call to the next, such as a running importer, lives outside the service object.
        ModelServiceImpl service(nullptr, settings);
        return service.LoadModel(dir / file, folder, name);
    }

    TempDir dir;
    // "unset" marks the outputs as untouched, so a test can tell that a failed load wrote to
    // neither.
    std::string folder = "unset", name = "unset";
};

TEST_F(ModelImportProcessTest, ImporterFailuresAreFailedImportsWithTheirCause) {
    // A complete good reply without its frame. The damaged rows are cut from it, so each differs
    // from a valid reply in one respect.
    const std::string index = Reply().U32(protocol::kStatusImported).U32(1).Triangle("tri", 0, {0, 1, 2}).bytes;
    struct Case {
        const char* what;
        std::string body;
        std::string error;
    };
    // "cut short" keeps size + 7 of the size + 8 framed bytes, so just the last one is missing. In
    // "size past the memory limit" the eight size bytes become seven zeros and a 1, which a
    // little-endian machine reads as 2 to the power 56. The huge counts announce 0xFFFFFFFF items
    // with no data behind them and must be refused as malformed, not tried as an allocation.
    const Case cases[] = {
        {"crash", Command("crash"), "importer crashed"},
        {"hang", Command("hang"), "import timed out (limit 300 ms)"},
        {"out of memory", Command("exit 3"), "import ran out of memory (limit 256 MiB)"},
        {"exit code", Command("exit 1"), "importer crashed (exit code 1)"},
        {"refusal", Reply().U32(protocol::kStatusRefused).Text("it broke").File(), "it broke"},
        {"refusal without text", Reply().U32(protocol::kStatusRefused).Text("").File(), "the importer gave no reason"},
        {"no reply", Command("reply"), "importer sent a malformed reply"},
        {"wrong magic", Command("reply") + Framed("XRVM" + index.substr(4)), "importer sent a malformed reply"},
        {"unknown status", Reply().U32(7).U32(0).File(), "importer sent a malformed reply"},
        {"cut short", Command("reply") + Framed(index).substr(0, index.size() + 7), "importer sent a malformed reply"},
        {"trailing bytes", Command("reply") + Framed(index + "x"), "importer sent a malformed reply"},
        {"size past the memory limit", Command("reply") + Framed(index).replace(0, 8, std::string(7, '\0') + "\x01"),
         "importer sent a malformed reply"},
        {"huge counts", Reply().U32(protocol::kStatusImported).U32(0xFFFFFFFF).File(),
         "importer sent a malformed reply"},
        {"huge vertex count", Reply().U32(protocol::kStatusImported).U32(1).Text("m").U32(0).U32(0xFFFFFFFF).File(),
         "importer sent a malformed reply"},
        {"index past the vertices", Reply().U32(protocol::kStatusImported).U32(1).Triangle("tri", 0, {0, 1, 3}).File(),
         "face index 3 is past the 3 vertices of mesh \"tri\""},
    };
    for (const Case& c : cases) {
        LOG.ClearLogs();
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(LoadWith(FakeSettings(), c.body).empty()) << c.what;
        // The bound is far above the 300 ms limit, so a busy machine passes, while a service that
        // waits well beyond the limit does not.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << c.what;
        EXPECT_TRUE(LoggedError("[ModelService] Assimp error: " + c.error)) << c.what << ": " << AllErrors();
        // The outputs are shared by all rows, so one failure that wrote to them would show here
        // and in the rows after it.
        EXPECT_EQ(folder, "unset");
        EXPECT_EQ(name, "unset");
    }
    // Only the program path differs from the good import that ends the test, so the failure can
    // come from nothing but starting the importer.
    orv::res::ModelImportSettings missing = FakeSettings();
    missing.program = dir / "no-such-importer";
    LOG.ClearLogs();
    EXPECT_TRUE(LoadWith(missing, Command("reply") + Framed(index)).empty());
    EXPECT_TRUE(LoggedError("[ModelService] Assimp error: importer could not be started: " + missing.program));
    // The same reply from a program that exists is a good import.
    EXPECT_EQ(LoadWith(FakeSettings(), Command("reply") + Framed(index)).size(), 1u);
}

TEST_F(ModelImportProcessTest, AnImporterServesImportsUntilOneFails) {
    // The fake names its one mesh after its process id.
    auto importerOf = [&](const std::string& file) {
        // Each call uses a new service, so equal names mean that one process outlived the service
        // that started it. A failed load becomes "failed", which no process id can equal.
        const std::vector<ModelMesh> meshes = LoadWith(FakeSettings(), Command("pid"), file);
        return meshes.empty() ? std::string("failed") : meshes[0].name;
    };
    const std::string first = importerOf("a.stl");
    EXPECT_EQ(importerOf("b.stl"), first) << "a warm importer serves the next service too";
    // A crash has to retire the importer: the next file must be served by a process with another
    // id.
    EXPECT_TRUE(LoadWith(FakeSettings(), Command("crash")).empty());
    const std::string replaced = importerOf("c.stl");
    EXPECT_NE(replaced, first);
    // Checked apart from the line above, since "failed" also differs from the first id and would
    // pass there. The number is needed as well, as the kill below parses it.
    EXPECT_NE(replaced, "failed");

    // A kept importer that died meanwhile costs the next import nothing.
    LOG.ClearLogs();
    // A result of 0 shows that the process still existed after its import was over. Killing it
    // between imports leaves the service holding an importer that can no longer answer.
    ASSERT_EQ(kill(std::stoi(replaced), SIGKILL), 0);
    const std::string after = importerOf("d.stl");
    EXPECT_NE(after, replaced);
    EXPECT_NE(after, "failed");
    // The replacement has to happen silently: the dead process may neither fail the import nor
    // leave an error in the log.
    EXPECT_TRUE(LoggedErrors().empty()) << AllErrors();
}

TEST_F(ModelImportProcessTest, WorkerGoesOnWithTheNextRequestAfterACrashAndAHang) {
    const std::string good = dir / "good.stl";
    WriteText(dir / "crash.stl", Command("crash"));
    WriteText(dir / "hang.stl", Command("hang"));
    // The meshes differ in name, material and winding, so a swapped or repeated mesh would be
    // noticed below.
    WriteText(good, Reply()
                        .U32(protocol::kStatusImported)
                        .U32(2)
                        .Triangle("first", 0, {0, 1, 2})
                        .Triangle("second", -1, {2, 1, 0})
                        .File());
    ModelServiceImpl service(nullptr, FakeSettings());
    service.StartModelWorker();
    // The good file is queued last, so it becomes ready only after the worker has got past the
    // crash and the full time limit of the hang.
    for (const char* file : {"crash.stl", "hang.stl", "good.stl"}) service.RequestModelLoad(dir / file);
    ASSERT_TRUE(WaitFor([&] { return service.IsModelReady(good); }));
    EXPECT_FALSE(service.IsModelFailed(good));
    EXPECT_TRUE(service.IsModelFailed(dir / "crash.stl"));
    EXPECT_TRUE(service.IsModelFailed(dir / "hang.stl"));

    // The reply's meshes arrive as sent; members the reply does not carry keep their defaults.
    const std::vector<ModelMesh> meshes = service.LoadModel(good, folder, name);
    ASSERT_EQ(meshes.size(), 2u);
    EXPECT_EQ(meshes[0].name, "first");
    EXPECT_EQ(meshes[1].name, "second");
    // The reversed order has to survive, because it sets which way the triangle faces.
    EXPECT_EQ(meshes[1].indices, (std::vector<std::uint32_t>{2, 1, 0}));
    const orvgeom::nsVertex& v = meshes[0].vertices.at(2);
    EXPECT_EQ(v.position, glm::vec3(2, 4, 6));
    EXPECT_EQ(v.normal, glm::vec3(0, 0, 1));
    EXPECT_EQ(v.tangent, glm::vec3(1, 0, 0));
    EXPECT_EQ(v.bitangent, glm::vec3(0, 1, 0));
    EXPECT_EQ(v.texCoords, glm::vec2(2, -2));
    // The reply carries no colour, so this is the vertex type's own default, opaque white.
    EXPECT_EQ(v.color, glm::vec4(1.0f));
}

TEST_F(ModelImportProcessTest, ImporterRunsUnderItsLimitsWithNoneOfTheCallersDescriptors) {
    // A descriptor opened without close-on-exec is normally inherited by a started program, so
    // this one would show up in the importer's count unless the service keeps it out.
    const int leaked = open("/dev/null", O_RDONLY);  // not close-on-exec
    ASSERT_GE(leaked, 0);
    // The meshes are of no interest: the importer's answer arrives as an error text, which the log
    // check below reads.
    LoadWith(FakeSettings(), Command("limits"));
    close(leaked);
    // The limit is reported in plain bytes, 268435456 for 256 MiB.
    const std::string as = kSanitizedBuild ? "unlimited" : std::to_string(kMemoryLimit);
    EXPECT_TRUE(LoggedError("[ModelService] Assimp error: as=" + as + " core=0 fds=0")) << AllErrors();
}

// Files that make Assimp 5.2.5 spin or allocate without end, through the real importer program.
TEST_F(ModelImportProcessTest, RealImporterStopsAtItsLimitsAndServesTheNextFile) {
    // Starts from the configured defaults to get the path of the real importer; both limits are
    // then tightened so that the test ends quickly.
    orv::res::ModelImportSettings settings = orv::res::ModelImportSettingsFromConfig();
    settings.timeLimit = std::chrono::milliseconds(500);
    settings.memoryLimitBytes = kMemoryLimit;
    const std::string header = "ply\nformat ascii 1.0\ncomment spins\nelement vertex 3\n";
    const std::string spinning = header + "property float x\nproperty float y\nproperty float z\n";
    // The exact size guards the file's content against a careless edit. It is also above the
    // 64-byte minimum, so the file does reach the importer.
    ASSERT_EQ(spinning.size(), 103u) << "no \"end_header\"";
    EXPECT_TRUE(LoadWith(settings, spinning, "spins.ply").empty());
    EXPECT_TRUE(LoggedError("[ModelService] Assimp error: import timed out (limit 500 ms)"));

    if (!kSanitizedBuild) {
        LOG.ClearLogs();
        // Raised from 500 ms so that the memory limit, and not the clock, is what ends this
        // import.
        settings.timeLimit = std::chrono::seconds(20);
        // The header announces 400000000 vertices of three floats, 4.8 GB in all, while only 2000
        // bytes follow. Making room for the announced count is what runs into the 256 MiB limit.
        const std::string huge =
            "ply\nformat binary_little_endian 1.0\nelement vertex 400000000\nproperty float x\n"
            "property float y\nproperty float z\nend_header\n" +
            std::string(2000, '\0');
        EXPECT_TRUE(LoadWith(settings, huge, "huge.ply").empty());
        EXPECT_TRUE(LoggedError("[ModelService] Assimp error: import ran out of memory (limit 256 MiB)"))
            << AllErrors();
    }

    const std::string stl = "solid t\nfacet normal 0 0 1\n outer loop\n  vertex 0 0 0\n  vertex 1 0 0\n"
                            "  vertex 0 1 0\n endloop\nendfacet\nendsolid t\n";
    // An ordinary file under the same settings shows that the stopped imports did not spoil the
    // ones after them.
    const std::vector<ModelMesh> meshes = LoadWith(settings, stl, "next.stl");
    ASSERT_EQ(meshes.size(), 1u);
    EXPECT_EQ(meshes[0].indices.size(), 3u);
    // The name output is the file's stem, and it is written now that a load has succeeded.
    EXPECT_EQ(name, "next");
}

TEST(ModelImportSettings, TheSettingsSetOverridesTheDefaults) {
    TempDir dir;
    struct Case {
        std::string lines;
        std::string program;
        long long ms;
        std::uint64_t bytes;
        // Whether loading these lines has to log a warning: a value that is refused must not fall
        // back to the default silently.
        bool warned;
    };
    // Read before any settings are loaded here, so these are the built-in values that the rows
    // below fall back to.
    const orv::res::ModelImportSettings defaults = orv::res::ModelImportSettingsFromConfig();
    EXPECT_EQ(fs::path(defaults.program).filename(), protocol::kProgramName);
    EXPECT_TRUE(fs::exists(defaults.program)) << "beside the library: " << defaults.program;
    EXPECT_EQ(defaults.timeLimit, std::chrono::seconds(60));
    EXPECT_EQ(defaults.memoryLimitBytes, std::uint64_t{4} << 30);
    // Time is given in seconds and may be a fraction, so 0.25 becomes 250 ms; memory is given in
    // MiB, so 64 becomes 67108864 bytes. Zero, a negative number, a decimal comma and a unit
    // suffix are each refused whole: "12MB" is not read as 12.
    const Case cases[] = {
        {"model_importer = /opt/imp\nmodel_import_time_limit = 0.25\nmodel_import_memory_limit = 64\n", "/opt/imp",
         250, std::uint64_t{64} << 20, false},
        {"model_import_time_limit = 2\n", defaults.program, 2000, defaults.memoryLimitBytes, false},
        {"model_import_time_limit = -1\n", defaults.program, 60000, defaults.memoryLimitBytes, true},
        {"model_import_time_limit = 1,5\n", defaults.program, 60000, defaults.memoryLimitBytes, true},
        {"model_import_memory_limit = 0\n", defaults.program, 60000, defaults.memoryLimitBytes, true},
        {"model_import_memory_limit = 12MB\n", defaults.program, 60000, defaults.memoryLimitBytes, true},
    };
    for (const Case& c : cases) {
        LOG.ClearLogs();
        WriteText(dir / "settings.cfg", c.lines);
        // Each load has to replace the whole set. The second row names no memory limit and expects
        // the default, so the 64 of the first row must not linger.
        ConfigSystem::Get().loadConfig("settings", dir / "settings.cfg");
        const orv::res::ModelImportSettings settings = orv::res::ModelImportSettingsFromConfig();
        EXPECT_EQ(settings.program, c.program) << c.lines;
        EXPECT_EQ(settings.timeLimit.count(), c.ms) << c.lines;
        EXPECT_EQ(settings.memoryLimitBytes, c.bytes) << c.lines;
        bool warned = false;
        for (const auto& entry : LOG.GetLogs()) warned |= entry.level == LogLevel::WARNING;
        EXPECT_EQ(warned, c.warned) << c.lines;
    }
    ConfigSystem::Get().loadConfig("settings", dir / "absent.cfg");  // empty again for later tests
}

}  // namespace

// Tests of core start-up in a deployed-program tree (working folder bin/, archives
// and configs one level up): which archives get mounted and in what order, the two
// start-up configurations, the clock, and the build information printout.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "orvCore/build_info.h"
#include "orvCore/config.h"
#include "orvCore/core.h"
#include "orvCore/file_io.h"
#include "orvCore/time_system.h"
#include "orvCore/virtual_file_system.h"
#include "scratch_folder.h"
#include "tools/archive_writer.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

std::string ReadVfs(const std::string& path) {
    std::vector<std::uint8_t> out;
    if (!g_VFS.ReadFile(path, out)) return "<missing>";
    return std::string(out.begin(), out.end());
}

class CoreStartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root / "bin");
        workingFolder.emplace(root / "bin");
        g_VFS.UnmountAll();
        CONFIG::PATHS.settingsConfigPath = "../configs/settings.cfg";
    }
    void TearDown() override {
        g_VFS.UnmountAll();
        CONFIG::PATHS = ConfigPaths();
    }

    void WriteArchive(const std::string& name, const std::vector<orv::tools::ArchiveFile>& files) const {
        ASSERT_TRUE(orv::tools::WriteFileAtomically((root / name).string(), orv::tools::BuildArchive(files)));
    }

    orv::test::ScratchFolder scratch;
    const fs::path root = scratch.path();
    std::optional<orv::test::ScopedWorkingDirectory> workingFolder;  // bin/ until the test ends
};

TEST_F(CoreStartupTest, WithoutArchivesOrConfigsStartsClockAndMountsNothing) {
    ConfigSystem::Get().loadConfig("settings", "");  // make sure a left-over set is replaced
    Core core;
    core.InitCore();
    EXPECT_EQ(g_VFS.MountCount(), 0u);
    EXPECT_TRUE(core.CoreConfig().getAll().empty());
    ASSERT_TRUE(ConfigSystem::Get().has("settings"));
    EXPECT_TRUE(ConfigSystem::Get().get("settings").getAll().empty());

    // The clock was started now: the first frame is a moment after start-up.
    EXPECT_EQ(TimeSystem::Time(), 0.0);
    EXPECT_EQ(TimeSystem::DeltaTime(), 0.0);
    TimeSystem::Update();
    EXPECT_GE(TimeSystem::Time(), 0.0);
    EXPECT_LT(TimeSystem::Time(), 5.0);
}

TEST_F(CoreStartupTest, OnlyContentArchiveIsMountedAndServesFiles) {
    WriteArchive("content.orvdata", {{"../content/readme.txt", Bytes("hello")}});
    Core core;
    core.InitCore();
    EXPECT_EQ(g_VFS.MountCount(), 1u);
    EXPECT_EQ(ReadVfs("../content/readme.txt"), "hello");
}

TEST_F(CoreStartupTest, MountsFourArchivesInOrderAndLoadsBothConfigs) {
    // The same path in two archives resolves to the one mounted first.
    WriteArchive("Shaders.orvdata", {{"../shared.txt", Bytes("shaders")}});
    WriteArchive("scripts.orvdata", {{"../scripts/autorun.lua", Bytes("print(1)")}});
    WriteArchive("content.orvdata", {{"../shared.txt", Bytes("content")}, {"../content/a.txt", Bytes("a")}});
    WriteArchive("configs.orvdata", {{"../shared.txt", Bytes("configs")}});
    scratch.Write("configs/program_init.cfg", "title = Orvane\nfloat ui_scale = 1.5\n");
    scratch.Write("configs/settings.cfg", "language = en\n");

    Core core;
    core.InitCore();
    EXPECT_EQ(g_VFS.MountCount(), 4u);
    EXPECT_EQ(ReadVfs("../shared.txt"), "shaders");
    EXPECT_EQ(ReadVfs("../scripts/autorun.lua"), "print(1)");
    EXPECT_EQ(ReadVfs("../content/a.txt"), "a");
    EXPECT_EQ(core.CoreConfig().getConfigValue("title"), "Orvane");
    EXPECT_EQ(core.CoreConfig().getConfigValue("ui_scale"), "1.5");
    EXPECT_EQ(ConfigSystem::Get().get("settings").getConfigValue("language"), "en");
    EXPECT_EQ(core.CoreConfig().getConfigValue("language"), "");  // the two files stay apart

    core.InitCore();  // a second start-up mounts every archive again
    EXPECT_EQ(g_VFS.MountCount(), 8u);
    EXPECT_EQ(ReadVfs("../shared.txt"), "shaders");
}

TEST_F(CoreStartupTest, BrokenArchiveIsSkippedAndTheRestStillMount) {
    std::ofstream(root / "Shaders.orvdata") << "not an archive";
    WriteArchive("configs.orvdata", {{"../configs/x.cfg", Bytes("k = v")}});
    Core core;
    core.InitCore();
    EXPECT_EQ(g_VFS.MountCount(), 1u);
    EXPECT_EQ(ReadVfs("../configs/x.cfg"), "k = v");
}

// The size limit of whole-file reads comes from the settings; a start-up without the key
// puts the default back.
TEST_F(CoreStartupTest, SettingsSetTheLimitOfWholeFileReads) {
    scratch.Write("configs/settings.cfg", "data_file_max_mib = 2\n");
    Core().InitCore();
    EXPECT_EQ(orv::DataFileLimit(), std::uint64_t{2} << 20);
    scratch.Write("configs/settings.cfg", "language = en\n");
    Core().InitCore();
    EXPECT_EQ(orv::DataFileLimit(), orv::kDataFileLimit);
}

TEST_F(CoreStartupTest, ShutdownAndUpdateTimeChangeNothing) {
    WriteArchive("content.orvdata", {{"../content/a.txt", Bytes("a")}});
    Core core;
    core.InitCore();
    TimeSystem::Update();
    const double time = TimeSystem::Time(), delta = TimeSystem::DeltaTime();
    core.UpdateTime();
    core.Shutdown();
    EXPECT_EQ(TimeSystem::Time(), time);
    EXPECT_EQ(TimeSystem::DeltaTime(), delta);
    EXPECT_EQ(g_VFS.MountCount(), 1u);
}

TEST(BuildInfoTest, PrintsSixLinesWithTheBuildStrings) {
    ::testing::internal::CaptureStdout();
    PrintBuildInfo();
    std::fflush(stdout);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Orvane Engine Orvane Engine v1.0.5 build 250728-0019 (bd1506f)\n"
              "Build Date: 28.07.25 [00:19:06]\n"
              "Build Code: 250728-0019\n"
              "Version:    1.0.5\n"
              "Commit:     bd1506f\n"
              "Build Type: Release\n");
}

}  // namespace

// Runs the built orvane program in a deployed-program tree (working folder bin/,
// archives one level up) and checks that it starts the core, prints the build
// information, starts the editor and exits 0, with and without the archives, headless
// and in a window.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "host_programs.h"
#include "orvCore/virtual_file_system.h"
#include "scratch_folder.h"
#include "tools/archive_writer.h"

namespace fs = std::filesystem;

namespace {

using orv::test::OnPath;
using orv::test::RunProgram;
using orv::test::RunResult;
using orv::test::WithoutLoadLogLines;

const char* const kBuildInfo =
    "Orvane Engine Orvane Engine v1.0.5 build 250728-0019 (bd1506f)\n"
    "Build Date: 28.07.25 [00:19:06]\n"
    "Build Code: 250728-0019\n"
    "Version:    1.0.5\n"
    "Commit:     bd1506f\n"
    "Build Type: Release\n";
// What the program prints on a clean start: the build information, then the editor's
// update check (the network stand-in finds no update).
const std::string kStartOutput = std::string(kBuildInfo) + "[Updater] Application is up to date.\n";

// The host without a window, one frame.
RunResult RunHost(const fs::path& workingFolder) {
    return RunProgram(workingFolder, {ORV_HOST_BINARY, "--headless"});
}

// The sample's scripts, configs and bin/ folders without its archives, so that what the
// test writes there is what the program reads.
void CopySampleFolders(const fs::path& root) {
    const fs::path sample = fs::path(__FILE__).parent_path().parent_path().parent_path() / "sample";
    for (const char* folder : {"scripts", "configs", "bin"})
        fs::copy(sample / folder, root / folder,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// A deployed-program tree: archives and configs in the root, the working folder bin/.
class HostRunTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(root / "bin"); }

    orv::test::ScratchFolder scratch;
    const fs::path root = scratch.path();
};

TEST_F(HostRunTest, StartsInDeployedTreeAndPrintsBuildInfo) {
    for (const char* name : {"Shaders", "scripts", "content", "configs"}) {
        const std::string text = std::string("data of ") + name;
        const auto archive =
            orv::tools::BuildArchive({{std::string("../") + name + "/file.txt", {text.begin(), text.end()}}});
        ASSERT_TRUE(
            orv::tools::WriteFileAtomically((root / (std::string(name) + ".orvdata")).string(), archive));
    }
    fs::create_directories(root / "configs");
    std::ofstream(root / "configs/program_init.cfg") << "title = Orvane\n";
    std::ofstream(root / "configs/settings.cfg") << "language = en\n";

    const RunResult run = RunHost(root / "bin");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(WithoutLoadLogLines(run.out), kStartOutput);
    EXPECT_EQ(run.err.find("ERROR"), std::string::npos) << run.err;
}

TEST_F(HostRunTest, StartsWithoutArchivesAndStillExitsZero) {
    const RunResult run = RunHost(root / "bin");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(WithoutLoadLogLines(run.out), kStartOutput);
    EXPECT_NE(run.err.find("../Shaders.orvdata"), std::string::npos) << run.err;
}

// The build packs sample/'s folders into the four archives beside sample/bin; the
// program started in a copy of that tree mounts all four without a complaint, and
// the archives hold the paths a deployed program asks for.
TEST_F(HostRunTest, RunsCleanlyOnThePackedSampleTree) {
    const fs::path sample = fs::path(__FILE__).parent_path().parent_path().parent_path() / "sample";
    for (const char* name : {"Shaders", "scripts", "content", "configs"}) {
        if (!fs::exists(sample / (std::string(name) + ".orvdata")))
            GTEST_SKIP() << "sample archives not built (target sample_archives)";
    }
    fs::copy(sample, root, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::remove(root / "bin" / "_log.cn");

    const RunResult run = RunHost(root / "bin");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(WithoutLoadLogLines(run.out), kStartOutput);
    EXPECT_EQ(run.err, "");

    VirtualFileSystem vfs;
    for (const char* name : {"Shaders", "scripts", "content", "configs"})
        ASSERT_TRUE(vfs.Mount((root / (std::string(name) + ".orvdata")).string())) << name;
    std::vector<std::uint8_t> bytes;
    for (const char* path :
         {"../scripts/autorun.lua", "../configs/program_init.cfg", "../shaders/basic.glsl"})
        EXPECT_TRUE(vfs.ReadFile(path, bytes) && !bytes.empty()) << path;
    EXPECT_TRUE(fs::is_regular_file(root / "configs" / "program_init.cfg"));
}

// The real window under a virtual X display on a copy of the sample tree: 30 frames, then a
// screenshot showing the sample's blue start panel over the cleared background. The frames
// keep to the "max_fps" setting although Xvfb does not honour the swap interval: at 15 a
// second, 30 frames take at least 29 / 15 s (uncapped they take a few milliseconds).
TEST_F(HostRunTest, WindowRunsThirtyCappedFramesAndWritesAScreenshot) {
#ifdef ORV_SANITIZED
    GTEST_SKIP() << "the real-window run uses the uninstrumented Mesa and X libraries; plain tree only";
#endif
    ASSERT_TRUE(OnPath("xvfb-run")) << "xvfb-run is missing: ./setup.sh installs it";
    CopySampleFolders(root);
    std::ofstream(root / "configs" / "settings.cfg", std::ios::app) << "max_fps = 15\n";
    const fs::path shot = root / "bin" / "shot.png";
    const auto start = std::chrono::steady_clock::now();
    const RunResult run =
        RunProgram(root / "bin", {"xvfb-run", "-a", "-s", "-screen 0 1280x720x24", ORV_HOST_BINARY,
                                  "--frames", "30", "--screenshot", shot.string()});
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(WithoutLoadLogLines(run.out), kStartOutput);
    EXPECT_GE(took.count(), 29.0 / 15.0);
    EXPECT_LT(took.count(), 60.0);

    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(shot.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr) << "no readable PNG at " << shot;
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 720);
    // Points of the start panel (20, 20, 240 x 140) clear of its label and button show its
    // background (31, 92, 158); the image is not one flat colour.
    const auto at = [&](int x, int y) { return pixels + (static_cast<std::size_t>(y) * width + x) * 4; };
    const int expected[3] = {31, 92, 158};
    for (const auto& [x, y] : {std::pair{140, 130}, {250, 90}, {140, 150}, {25, 120}})
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(at(x, y)[c], expected[c], 3) << x << "," << y << " channel " << c;
    std::size_t differing = 0;
    for (std::size_t i = 4; i < static_cast<std::size_t>(width) * height * 4; i += 4)
        differing += std::memcmp(pixels, pixels + i, 4) != 0;
    EXPECT_GT(differing, 100u) << "the screenshot is one flat colour";
    stbi_image_free(pixels);
}

// A start-up script that never ends is stopped at its time limit, logged by name, and the
// editor goes on to its frames.
TEST_F(HostRunTest, AnEndlessAutorunIsStoppedAndTheFramesRun) {
    CopySampleFolders(root);
    std::ofstream(root / "scripts" / "autorun.lua") << "while true do end\n";
    std::ofstream(root / "configs" / "settings.cfg", std::ios::app) << "script_time_limit = 0.2\n";

    const RunResult run = RunProgram(root / "bin", {ORV_HOST_BINARY, "--headless", "--frames", "3"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(WithoutLoadLogLines(run.out), kStartOutput);
    EXPECT_NE(run.err.find("[Lua] autorun.lua exceeded its time limit of 0.2 s"), std::string::npos)
        << run.err;
}

}  // namespace

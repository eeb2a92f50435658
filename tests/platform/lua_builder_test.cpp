// The Lua-loader stand-in's list readers: archives before the disk, text-only chunks,
// base library only, and the lists it refuses.
#include "orvLuaBuilder/lua_builder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "orvCore/virtual_file_system.h"
#include "tools/archive_writer.h"

namespace {

namespace fs = std::filesystem;

class LuaBuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("orv_lb_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        g_VFS.UnmountAll();
        fs::remove_all(dir);
    }
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    fs::path dir;
};

TEST_F(LuaBuilderTest, ReadsStringsInOrderAndSkipsOtherValues) {
    const std::string path = Write("list.lua", "return { 'a.mat', 2, 'b.mat', {}, 'c.mat' }");
    EXPECT_EQ(orvlb::LoadMaterialsFromLua(path), (std::vector<std::string>{"a.mat", "b.mat", "c.mat"}));
}

TEST_F(LuaBuilderTest, ArchivesComeBeforeTheDisk) {
    const std::string path = Write("list.lua", "return { 'disk' }");
    const std::string archive = (dir / "a.orvdata").string();
    const std::string text = "return { 'packed' }";
    orv::tools::WriteFileAtomically(
        archive, orv::tools::BuildArchive({{path, std::vector<std::uint8_t>(text.begin(), text.end())}}));
    ASSERT_TRUE(g_VFS.Mount(archive));
    EXPECT_EQ(orvlb::LoadTextureListFromLua(path), (std::vector<std::string>{"packed"}));
}

TEST_F(LuaBuilderTest, RefusedListsGiveNothingAndAReason) {
    struct Case {
        const char* body;
        const char* reason;
    };
    const Case cases[] = {
        {"return 'a'", "Expected a list of strings"},
        {"return {", "Failed to run"},
        {"return { os.getenv('HOME') }", "Failed to run"},
        {"\x1bLua", "Failed to run"},
    };
    for (const Case& c : cases) {
        const std::string path = Write("bad.lua", c.body);
        testing::internal::CaptureStderr();
        EXPECT_TRUE(orvlb::LoadMaterialsFromLua(path).empty()) << c.body;
        EXPECT_NE(testing::internal::GetCapturedStderr().find(c.reason), std::string::npos) << c.body;
    }
    testing::internal::CaptureStderr();
    EXPECT_TRUE(orvlb::LoadTextureListFromLua((dir / "none.lua").string()).empty());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("List file not found"), std::string::npos);
}

}  // namespace

// The Lua-loader stand-in's list readers: archives before the disk, text-only chunks,
// base library only, and the lists it refuses.
#include "orvLuaBuilder/lua_builder.h"

#include <gtest/gtest.h>

#include "orvCore/virtual_file_system.h"
#include "scratch_folder.h"
#include "tools/archive_writer.h"

namespace {

class LuaBuilderTest : public ::testing::Test {
protected:
    void TearDown() override { g_VFS.UnmountAll(); }
    orv::test::ScratchFolder folder;
};

TEST_F(LuaBuilderTest, ReadsStringsInOrderAndSkipsOtherValues) {
    const std::string path = folder.Write("list.lua", "return { 'a.mat', 2, 'b.mat', {}, 'c.mat' }");
    EXPECT_EQ(orvlb::LoadMaterialsFromLua(path), (std::vector<std::string>{"a.mat", "b.mat", "c.mat"}));
}

TEST_F(LuaBuilderTest, ArchivesComeBeforeTheDisk) {
    const std::string path = folder.Write("list.lua", "return { 'disk' }");
    const std::string archive = folder / "a.orvdata";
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
        const std::string path = folder.Write("bad.lua", c.body);
        testing::internal::CaptureStderr();
        EXPECT_TRUE(orvlb::LoadMaterialsFromLua(path).empty()) << c.body;
        EXPECT_NE(testing::internal::GetCapturedStderr().find(c.reason), std::string::npos) << c.body;
    }
    testing::internal::CaptureStderr();
    EXPECT_TRUE(orvlb::LoadTextureListFromLua(folder / "none.lua").empty());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("List file not found"), std::string::npos);
}

}  // namespace

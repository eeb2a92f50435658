// Lua files run from the archives: found only in the archives, reported on the standard
// streams, text only, no standard library, and one environment shared from file to file.
#include "orvEditor/vfs_lua.h"

#include <gtest/gtest.h>

#include "orvCore/virtual_file_system.h"
#include "scratch_folder.h"
#include "tools/archive_writer.h"

namespace {

struct Outcome {
    bool ok;
    std::string out;
    std::string err;
};

Outcome RunFromVFS(const std::string& path) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const bool ok = LoadLuaFromVFS(path);
    std::string out = testing::internal::GetCapturedStdout();
    return {ok, std::move(out), testing::internal::GetCapturedStderr()};
}

class VfsLuaTest : public ::testing::Test {
protected:
    ~VfsLuaTest() override { g_VFS.UnmountAll(); }

    void Mount(const std::vector<std::pair<std::string, std::string>>& files) {
        std::vector<orv::tools::ArchiveFile> entries;
        for (const auto& [path, text] : files)
            entries.push_back({path, std::vector<std::uint8_t>(text.begin(), text.end())});
        const std::string archive = root / "scripts.orvdata";
        ASSERT_TRUE(orv::tools::WriteFileAtomically(archive, orv::tools::BuildArchive(entries)));
        ASSERT_TRUE(g_VFS.Mount(archive));
    }

    orv::test::ScratchFolder root;
};

TEST_F(VfsLuaTest, FileOnlyOnDiskIsNotFound) {
    root.Write("scripts/disk.lua", "x = 1");
    orv::test::ScopedWorkingDirectory cwd(root.path());
    const Outcome run = RunFromVFS("scripts/disk.lua");
    EXPECT_FALSE(run.ok);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "[LuaVFS] File not found in VFS: scripts/disk.lua\n");
}

// One state for every file: globals carry over, also those set before an error; a failing
// file does not stop the next one.
TEST_F(VfsLuaTest, FilesShareOneBareEnvironmentAndErrorsDoNotStopTheNext) {
    const std::string define = "shared = 41";
    const std::string partial = "partial = 1 fail()";
    const std::string check = "if shared ~= 41 or partial ~= 1 then fail() end";
    Mount({{"../scripts/define.lua", define},
           {"../scripts/syntax.lua", "shared = = 2"},
           {"../scripts/partial.lua", partial},
           {"../scripts/check.lua", check},
           {"../scripts/library.lua", "print('hello')"},
           {"../scripts/binary.lua", std::string("\x1bLuaT\x00\x19\x93\r\n\x1a\n", 12)}});
    const std::string failed = "[LuaVFS] Error executing ";

    struct Case {
        const char* path;
        bool ok;
        std::string errStart;  // empty: the run succeeds and reports its byte count
        const char* errDetail;
    };
    const Case cases[] = {
        {"scripts/define.lua", true, "", ""},
        {"scripts/syntax.lua", false,
         failed + "scripts/syntax.lua: lua: error: [string \"shared = = 2\"]:1:", "unexpected symbol"},
        {"scripts/partial.lua", false, failed + "scripts/partial.lua: lua: error: ", "global 'fail'"},
        {"scripts/check.lua", true, "", ""},
        {"scripts/library.lua", false, failed + "scripts/library.lua: lua: error: ", "global 'print'"},
        {"scripts/binary.lua", false, failed + "scripts/binary.lua: lua: error: ", "binary chunk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const Outcome run = RunFromVFS(c.path);
        EXPECT_EQ(run.ok, c.ok);
        if (c.ok) {
            EXPECT_EQ(run.err, "");
            continue;
        }
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(run.err.starts_with(c.errStart)) << run.err;
        EXPECT_NE(run.err.find(c.errDetail), std::string::npos) << run.err;
        EXPECT_TRUE(run.err.ends_with("\n") && run.err.find('\n') == run.err.size() - 1) << run.err;
    }
    EXPECT_EQ(RunFromVFS("scripts/define.lua").out, "[LuaVFS] Executed: scripts/define.lua (11 bytes)\n");
    EXPECT_EQ(RunFromVFS("scripts/check.lua").out,
              "[LuaVFS] Executed: scripts/check.lua (" + std::to_string(check.size()) + " bytes)\n");
}

}  // namespace

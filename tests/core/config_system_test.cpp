// Tests of ConfigSystem: creating sets, reading them from archives, saving and the
// lookups that must never create a set.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "orvCore/config.h"
#include "orvCore/logger.h"
#include "orvCore/virtual_file_system.h"
#include "scratch_folder.h"
#include "tools/archive_writer.h"

namespace fs = std::filesystem;
using Table = ConfigManager::Table;

namespace {

// The registry is process-wide and never forgets a set, so each test uses names
// made from its own name.
class ConfigSystemTest : public ::testing::Test {
protected:
    // The log is process-wide too. Clearing it here keeps messages of earlier tests from
    // satisfying Logged() or breaking the check for an empty log.
    void SetUp() override {
        testName = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        LOG.ClearLogs();
    }
    // Mounts belong to the global g_VFS, so an archive left mounted would still serve its files to
    // the next test.
    void TearDown() override { g_VFS.UnmountAll(); }

    // For example, "saved" in SaveWritesAnExistingSet gives "SaveWritesAnExistingSet.saved", which
    // no other test here can produce.
    std::string Name(const std::string& suffix) const { return testName + "." + suffix; }

    // Must return void because a failing ASSERT macro leaves the function with a bare return. It
    // ends only this helper, not the calling test.
    void MountArchive(const std::vector<std::pair<std::string, std::string>>& files) const {
        std::vector<orv::tools::ArchiveFile> packed;
        for (const auto& [path, text] : files)
            packed.push_back({path, std::vector<std::uint8_t>(text.begin(), text.end())});
        const std::string archive = folder / "configs.orvdata";
        ASSERT_TRUE(orv::tools::WriteFileAtomically(archive, orv::tools::BuildArchive(packed)));
        ASSERT_TRUE(g_VFS.Mount(archive));
    }

    std::string testName;
    // Members are destroyed after TearDown, so the archive is unmounted while the folder object
    // that holds it still exists.
    orv::test::ScratchFolder folder;
};

// The search is pinned to position 0, so text must open the message; whatever follows it is
// ignored.
bool Logged(LogLevel level, const std::string& text) {
    for (const auto& entry : LOG.GetLogs()) {
        if (entry.level == level && entry.message.rfind(text, 0) == 0) return true;
    }
    return false;
}

}  // namespace

TEST_F(ConfigSystemTest, LoadConfigCreatesTheSetEvenForAMissingFile) {
    ConfigSystem& system = ConfigSystem::Get();
    EXPECT_EQ(&system, &ConfigSystem::Get());

    const std::string name = Name("missing");
    system.loadConfig(name, folder / "absent.cfg");
    ASSERT_TRUE(system.has(name));
    EXPECT_TRUE(system.get(name).getAll().empty());

    const std::string path = folder / "present.cfg";
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // loadConfig reads it.
    std::ofstream(path) << "speed = 5\r\n";
    system.loadConfig(name, path);
    // The second load fills the set that the first left empty, and the "\r" of the line ending
    // does not reach the value.
    EXPECT_EQ(system.get(name).getAll(), (Table{{"speed", "5"}}));
}

TEST_F(ConfigSystemTest, AbsentSetIsNeverCreatedByLookupsOrSaves) {
    ConfigSystem& system = ConfigSystem::Get();
    const std::string name = Name("absent");
    const std::string path = folder / "out.cfg";

    system.saveConfig(name, path);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_THROW(system.get(name), std::out_of_range);
    // Checked after both the save and the lookup, so a set created by either one would show here.
    EXPECT_FALSE(system.has(name));
    EXPECT_TRUE(LOG.GetLogs().empty());
}

TEST_F(ConfigSystemTest, SaveWritesAnExistingSet) {
    ConfigSystem& system = ConfigSystem::Get();
    const std::string name = Name("saved");
    // Loading a missing file is the way to get an empty set; get() throws for a name that was
    // never loaded.
    system.loadConfig(name, folder / "absent.cfg");
    system.get(name).setBool("v", true);

    const std::string path = folder / "out.cfg";
    system.saveConfig(name, path);
    // A separate manager reads the file back, so the result can only come from what was written
    // and not from the registry.
    ConfigManager reread;
    reread.loadConfig(path);
    EXPECT_EQ(reread.getAll(), (Table{{"v", "true"}}));
}

TEST_F(ConfigSystemTest, LoadFromArchiveUsesTheStreamGrammarAndKeepsBytes) {
    MountArchive({{"../configs/settings.cfg", "bool float speed = 2\r\nname = box\r\n"},
                  {"../configs/empty.cfg", ""}});
    ConfigSystem& system = ConfigSystem::Get();

    const std::string name = Name("vfs");
    system.loadConfigFromVFS(name, "../configs/settings.cfg");
    ASSERT_TRUE(system.has(name));
    // One leading type word is dropped, so "bool float speed" becomes the key "float speed". The
    // untyped line keeps its "\r" in the value, unlike the same line ending read by loadConfig
    // from disk.
    EXPECT_EQ(system.get(name).getAll(), (Table{{"float speed", "2"}, {"name", "box\r"}}));

    // A stored file of zero bytes is still a successful read: an empty set.
    const std::string emptyName = Name("empty");
    system.loadConfigFromVFS(emptyName, "../configs/empty.cfg");
    ASSERT_TRUE(system.has(emptyName));
    EXPECT_TRUE(system.get(emptyName).getAll().empty());
}

TEST_F(ConfigSystemTest, FailedArchiveLoadLogsAndLeavesSetsAlone) {
    ConfigSystem& system = ConfigSystem::Get();
    const std::string fresh = Name("fresh");
    // No archive is mounted in this test, so the read fails whatever the path.
    system.loadConfigFromVFS(fresh, "configs/nowhere.cfg");
    EXPECT_FALSE(system.has(fresh));
    EXPECT_TRUE(Logged(LogLevel::DEBUG, "VFS: Unable to load config from: configs/nowhere.cfg"));

    const std::string kept = Name("kept");
    system.loadConfig(kept, folder / "absent.cfg");
    system.get(kept).setConfigValue("a", "1");
    system.loadConfigFromVFS(kept, "configs/nowhere.cfg");
    // A failed load must neither empty nor replace a set that already exists under the name.
    EXPECT_EQ(system.get(kept).getAll(), (Table{{"a", "1"}}));
}

// Tests of ConfigManager: the line grammar through all three readers, carriage
// returns, typed getters and setters, saving and the failure messages.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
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

// Runs ConfigManager against files in a scratch folder, an archive mounted in g_VFS and string
// streams. The fixture clears LOG before each test and unmounts the archives afterwards, because
// both objects are global and would carry state from one test to the next. Reader tests compare
// the whole table, so an extra key fails just as a missing one does. Outcomes that are reported
// only in the log are checked with Logged.
class ConfigManagerTest : public ::testing::Test {
protected:
    void SetUp() override { LOG.ClearLogs(); }
    void TearDown() override { g_VFS.UnmountAll(); }

    // Packs the files into one archive and mounts it into g_VFS.
    void MountArchive(const std::vector<orv::tools::ArchiveFile>& files) const {
        const std::string path = folder / "fixture.orvdata";
        // A failed ASSERT returns from this helper only; the calling test records the failure but
        // carries on without the archive.
        ASSERT_TRUE(orv::tools::WriteFileAtomically(path, orv::tools::BuildArchive(files)));
        ASSERT_TRUE(g_VFS.Mount(path));
    }

    // Binary mode keeps line ends as they are. A file that cannot be opened reads as an empty
    // string.
    static std::string ReadText(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Write creates a file and returns its path, while the / operator only builds a path, so
    // folder / "missing.cfg" can name a file that is not there.
    orv::test::ScratchFolder folder;
};

// Matches the start of a message, not the whole: "Config saved to" finds the entry whatever path
// follows it.
bool Logged(LogLevel level, const std::string& text) {
    for (const auto& entry : LOG.GetLogs()) {
        if (entry.level == level && entry.message.rfind(text, 0) == 0) return true;
    }
    return false;
}

orv::tools::ArchiveFile TextFile(const std::string& path, const std::string& text) {
    return {path, std::vector<std::uint8_t>(text.begin(), text.end())};
}

// One input text with the table that all three readers must produce from it; name only labels a
// failure.
struct GrammarCase {
    const char* name;
    std::string text;
    Table expected;
};

const std::vector<GrammarCase>& GrammarCases() {
    // The rows fix the odd corners of the grammar as well. A type word is cut off as a bare
    // prefix, so "booleanFlag" becomes "eanFlag", and '#' starts no comment, so "# d = 4" is
    // stored under the key "# d".
    static const std::vector<GrammarCase> cases = {
        {"mixed lines",
         "a = 1\nb=2\n \t c \t=\t three words \t \nno equals here\n\n   \n# d = 4\n",
         {{"a", "1"}, {"b", "2"}, {"c", "three words"}, {"# d", "4"}}},
        {"last line without end, later key wins", "x = 1\nx = 2", {{"x", "2"}}},
        {"further equals belong to the value", "k = a = b", {{"k", "a = b"}}},
        {"empty key", "= v\n", {{"", "v"}}},
        {"bool alone leaves the empty key", "bool = 1\n", {{"", "1"}}},
        {"type words need no blank",
         "booleanFlag = on\nfloatingPoint = 3\n",
         {{"eanFlag", "on"}, {"ingPoint", "3"}}},
        {"short or capitalised words are plain keys",
         "boo = 1\nfloa = 2\nBool b = 3\n",
         {{"boo", "1"}, {"floa", "2"}, {"Bool b", "3"}}},
        {"typed values keep their first word",
         "bool x = yes please\nfloat y = 1.5 m\nfloat z = abc\n",
         {{"x", "yes"}, {"y", "1.5"}, {"z", "abc"}}},
        {"empty typed value on a new key", "float speed =\n", {{"speed", ""}}},
        {"empty typed value keeps earlier one", "speed = 5\nfloat speed =\n", {{"speed", "5"}}},
        {"only blanks and tabs are trimmed", "key\f = val\v\n", {{"key\f", "val\v"}}},
        {"quotes stay", "\"q\" = \"v\"\n", {{"\"q\"", "\"v\""}}},
    };
    return cases;
}

}  // namespace

TEST_F(ConfigManagerTest, LineGrammarIsTheSameForEveryReader) {
    std::vector<orv::tools::ArchiveFile> files;
    // All cases go into a single archive, each under its index, so the loop below can find case i
    // as "configs/case<i>.cfg".
    for (std::size_t i = 0; i < GrammarCases().size(); ++i)
        files.push_back(TextFile("configs/case" + std::to_string(i) + ".cfg", GrammarCases()[i].text));
    MountArchive(files);

    for (std::size_t i = 0; i < GrammarCases().size(); ++i) {
        const GrammarCase& c = GrammarCases()[i];
        // The same object passes through all three readers, so each one starts with the table the
        // previous one left.
        ConfigManager config;
        config.loadConfig(folder.Write("case.cfg", c.text));
        EXPECT_EQ(config.getAll(), c.expected) << "loadConfig: " << c.name;

        config.loadConfigVFS("configs/case" + std::to_string(i) + ".cfg");
        EXPECT_EQ(config.getAll(), c.expected) << "loadConfigVFS: " << c.name;

        std::istringstream stream(c.text);
        config.loadFromStream(stream);
        EXPECT_EQ(config.getAll(), c.expected) << "loadFromStream: " << c.name;
    }
}

TEST_F(ConfigManagerTest, StreamReaderSkipsFloatWordAfterBool) {
    // Two type words in a row separate the readers: the file and archive readers strip both and
    // store "speed", while the stream reader strips only "bool" and stores "float speed".
    const std::string text = "bool float speed = 2\n";
    MountArchive({TextFile("typed.cfg", text)});
    ConfigManager config;
    config.loadConfig(folder.Write("typed.cfg", text));
    EXPECT_EQ(config.getAll(), (Table{{"speed", "2"}}));
    config.loadConfigVFS("typed.cfg");
    EXPECT_EQ(config.getAll(), (Table{{"speed", "2"}}));

    std::istringstream stream("ignored = 1\n" + text);
    std::string skipped;
    std::getline(stream, skipped);  // reading starts at the stream's current position
    config.loadFromStream(stream);
    EXPECT_EQ(config.getAll(), (Table{{"float speed", "2"}}));
}

TEST_F(ConfigManagerTest, DiskReaderDropsOneCarriageReturnOthersKeepIt) {
    // The last line ends in two carriage returns to show that the disk reader removes exactly one:
    // "3\r\r" becomes "3\r" there and stays whole in the other two.
    const std::string text = "a = 1\r\nfloat b = 2\r\nc = 3\r\r\n";
    MountArchive({TextFile("crlf.cfg", text)});

    ConfigManager config;
    config.loadConfig(folder.Write("crlf.cfg", text));
    EXPECT_EQ(config.getAll(), (Table{{"a", "1"}, {"b", "2"}, {"c", "3\r"}}));

    // A typed value ends at white space, so only untyped values keep the "\r".
    const Table kept = {{"a", "1\r"}, {"b", "2"}, {"c", "3\r\r"}};
    config.loadConfigVFS("crlf.cfg");
    EXPECT_EQ(config.getAll(), kept);
    std::istringstream stream(text);
    config.loadFromStream(stream);
    EXPECT_EQ(config.getAll(), kept);
}

TEST_F(ConfigManagerTest, EveryReaderEmptiesTheTableFirst) {
    MountArchive({TextFile("empty.cfg", "")});
    ConfigManager config;
    // Plants an entry before each read, so that an empty table afterwards proves the reader
    // cleared it.
    const auto refill = [&] { config.setConfigValue("old", "value"); };

    refill();
    config.loadConfig(folder.Write("other.cfg", "new = 1\n"));
    EXPECT_EQ(config.getAll(), (Table{{"new", "1"}}));

    refill();
    // Clears earlier messages so that the empty log below shows that loadConfig passes over a
    // missing file silently, unlike loadConfigVFS.
    LOG.ClearLogs();
    config.loadConfig(folder / "missing.cfg");
    EXPECT_TRUE(config.getAll().empty());
    EXPECT_TRUE(LOG.GetLogs().empty());

    // The VFS reader treats an archived file of zero bytes like a missing one, with the same
    // message. The path in the message keeps the second round from matching the first round's
    // entry.
    for (const std::string path : {"missing.cfg", "empty.cfg"}) {
        refill();
        config.loadConfigVFS(path);
        EXPECT_TRUE(config.getAll().empty()) << path;
        EXPECT_TRUE(Logged(LogLevel::DEBUG, "Unable to open config from VFS: " + path)) << path;
    }
}

TEST_F(ConfigManagerTest, GettersConvertWithoutCreatingEntries) {
    ConfigManager config;
    // Only the exact lower-case word counts as true; any other text is false rather than an error.
    const std::vector<std::pair<std::string, bool>> bools = {{"true", true}, {"True", false}, {"TRUE", false},
                                                             {"1", false},   {"yes", false},  {"", false}};
    for (const auto& [text, expected] : bools) {
        config.setConfigValue("flag", text);
        EXPECT_EQ(config.getBool("flag"), expected) << text;
    }
    // Conversion skips leading white space and stops at the first character that cannot belong to
    // the number, so "2.5px" gives 2.5.
    const std::vector<std::pair<std::string, float>> floats = {
        {"1e3", 1000.0f}, {"2.5px", 2.5f}, {" \t-0.25", -0.25f}, {"7", 7.0f}};
    for (const auto& [text, expected] : floats) {
        config.setConfigValue("number", text);
        EXPECT_FLOAT_EQ(config.getFloat("number"), expected) << text;
    }
    config.setConfigValue("number", "abc");
    EXPECT_THROW(config.getFloat("number"), std::invalid_argument);
    // 1e50 is a well-formed number but lies above the largest float, about 3.4e38, hence a
    // different exception from that for "abc".
    config.setConfigValue("number", "1e50");
    EXPECT_THROW(config.getFloat("number"), std::out_of_range);

    // Looking up an absent key must not insert it, as operator[] on a map would; the size is
    // compared again after all three getters have run.
    const std::size_t before = config.getAll().size();
    EXPECT_EQ(config.getConfigValue("absent"), "");
    EXPECT_TRUE(Logged(LogLevel::DEBUG, "Config key not found: absent"));
    EXPECT_FALSE(config.getBool("absent"));
    // An absent key reads as empty text, which holds no number, so getFloat throws just as it does
    // for "abc".
    EXPECT_THROW(config.getFloat("absent"), std::invalid_argument);
    EXPECT_EQ(config.getAll().size(), before);
}

TEST_F(ConfigManagerTest, SettersStoreTextFormsAndSetFloatLogs) {
    ConfigManager config;
    config.setFloat("g", 9.81f);
    config.setFloat("neg", -0.25f);
    config.setBool("on", true);
    config.setBool("off", false);
    // Floats are stored with six decimals, the form std::to_string gives, whereas the log message
    // shows the short form 9.81.
    EXPECT_EQ(config.getAll(),
              (Table{{"g", "9.810000"}, {"neg", "-0.250000"}, {"on", "true"}, {"off", "false"}}));
    EXPECT_TRUE(Logged(LogLevel::INFO, "Set g to 9.81"));
    EXPECT_TRUE(Logged(LogLevel::INFO, "Set neg to -0.25"));

    LOG.ClearLogs();
    // Removing an absent key is allowed, and neither removal writes to the log.
    config.removeKey("absent");
    config.removeKey("on");
    EXPECT_EQ(config.getAll().count("on"), 0u);
    EXPECT_TRUE(LOG.GetLogs().empty());
}

TEST_F(ConfigManagerTest, SaveWritesEveryEntryAndReadsBackWithoutTypeWords) {
    // The old file is 201 bytes long, more than the new contents, so a write that did not cut it
    // off would leave some x behind.
    const std::string path = folder.Write("settings.cfg", std::string(200, 'x') + "\n");
    ConfigManager config;
    // Loading drops the word "bool", so the file is saved with plain "flag" and reading it back
    // gives the same table. "# note" is an ordinary entry and has to survive too.
    std::istringstream source("bool flag = true\n# note = kept\n");
    config.loadFromStream(source);
    config.setBool("v", true);
    config.saveConfig(path);

    const std::string text = ReadText(path);
    EXPECT_NE(text.find("v = true\n"), std::string::npos);
    EXPECT_NE(text.find("flag = true\n"), std::string::npos);
    // No key or value here contains an x, so one found in the file could only come from the old
    // contents.
    EXPECT_EQ(text.find('x'), std::string::npos) << "old contents must be replaced whole";
    EXPECT_TRUE(Logged(LogLevel::INFO, "Saving configuration: v = true"));
    EXPECT_TRUE(Logged(LogLevel::DEBUG, "Config saved to" + path));
    EXPECT_FALSE(fs::exists(path + ".tmp"));

    ConfigManager reread;
    reread.loadConfig(path);
    EXPECT_EQ(reread.getAll(), config.getAll());
}

TEST_F(ConfigManagerTest, FailedSaveLeavesFileAndTableAlone) {
    ConfigManager config;
    config.setConfigValue("a", "1");

    // The parent folder does not exist and saving does not create it, so the save fails before any
    // entry is logged as saved.
    const std::string noFolder = folder / "missing/out.cfg";
    config.saveConfig(noFolder);
    EXPECT_TRUE(Logged(LogLevel::DEBUG, "Unable to open file " + noFolder));
    EXPECT_FALSE(Logged(LogLevel::DEBUG, "Config saved to"));
    EXPECT_FALSE(Logged(LogLevel::INFO, "Saving configuration: ")) << "nothing was saved";

    // The rename over a non-empty folder fails after the data was written.
    const std::string occupied = folder / "occupied";
    // A file cannot be renamed over a folder that has something in it, whoever runs the test, so
    // this failure is reached without relying on permissions.
    fs::create_directories(occupied + "/inside");
    LOG.ClearLogs();
    config.saveConfig(occupied);
    EXPECT_TRUE(Logged(LogLevel::DEBUG, "Unable to open file " + occupied));
    EXPECT_FALSE(Logged(LogLevel::DEBUG, "Config saved to"));
    EXPECT_TRUE(fs::is_directory(occupied + "/inside"));
    // The temporary file must be removed after the failed rename, and the table in memory must be
    // unchanged.
    EXPECT_FALSE(fs::exists(occupied + ".tmp"));
    EXPECT_EQ(config.getAll(), (Table{{"a", "1"}}));
}

TEST_F(ConfigManagerTest, SaveReplacesALinkedFileInPlaceKeepingItsMode) {
    const std::string real = folder.Write("real.cfg", "old = 1\n");
    // Sets owner-only access explicitly, since a newly created file usually gets wider
    // permissions; a replacement that did not copy the mode would then show up below.
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
    const std::string link = folder / "link.cfg";
    fs::create_symlink(real, link);

    ConfigManager config;
    config.setConfigValue("new", "2");
    config.saveConfig(link);
    // Renaming onto the link's own path would turn it into a regular file, so the save has to
    // write to the link's target while still logging the path it was given.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadText(real), "new = 2\n");
    EXPECT_EQ(fs::status(real).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(Logged(LogLevel::DEBUG, "Config saved to" + link));
}

// A FIFO would block the reader for good; it reads as a missing file does.
TEST_F(ConfigManagerTest, DiskReaderRefusesAFifo) {
    const std::string fifo = folder / "settings.cfg";
    // Opening a FIFO for reading normally waits for a writer, and none exists here, so a reader
    // that opened it that way would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ConfigManager config;
    config.setConfigValue("stale", "1");
    config.loadConfig(fifo);
    EXPECT_TRUE(config.getAll().empty());
    EXPECT_TRUE(LOG.GetLogs().empty());
}

TEST_F(ConfigManagerTest, SaveRefusesAReadOnlyFile) {
    // Permission bits do not stop root from writing, so the refusal could not be seen.
    if (::geteuid() == 0) GTEST_SKIP() << "root may write any file";
    const std::string path = folder.Write("locked.cfg", "old = 1\n");
    // Replacing a file by rename needs write access to the folder, not to the file, so the save
    // must look at the file's own permission to refuse here.
    fs::permissions(path, fs::perms::owner_read);
    ConfigManager config;
    config.setConfigValue("new", "2");
    config.saveConfig(path);
    EXPECT_EQ(ReadText(path), "old = 1\n");
    EXPECT_TRUE(Logged(LogLevel::DEBUG, "Unable to open file " + path));
}

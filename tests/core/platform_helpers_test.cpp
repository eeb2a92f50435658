// The small platform helpers: the write probe (which must never harm an existing file),
// wide/UTF-8 conversion, the executable's folder and the embedded UI font.
#include "orvCore/platform_helpers.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "fake_programs.h"

namespace fs = std::filesystem;

namespace {

// Probes paths inside a scratch folder that is new for each fixture test, and checks that the
// probe leaves files, timestamps and link targets as they were. The permission test needs an
// unprivileged identity and, when run as root, obtains it in a forked child that reports through
// its exit status. The remaining tests need no fixture: they compare text conversions with fixed
// byte sequences, the executable's folder with this program's own location, and the embedded font
// with the installed file.
class WriteProbe : public ::testing::Test {
protected:
    // One test opens the folder to everyone for the unprivileged probe; close it again.
    void TearDown() override { fs::permissions(folder, fs::perms::owner_all); }

    orv::test::ScratchFolder scratch;
    // Has to stay declared after scratch, since members are initialised in declaration order and
    // this one reads scratch.path().
    const fs::path folder = scratch.path();
};

TEST_F(WriteProbe, ExistingFileIsReportedWritableAndKeepsItsBytes) {
    // The explicit length of 15 keeps the embedded NUL and the text after it, so a truncated file
    // would be noticed.
    fs::path file = scratch.Write("model.stl", std::string("solid \0 keep me", 15));
    // Taken before the probe, so that rewriting identical bytes would still show up as a changed
    // time.
    auto before = fs::last_write_time(file);
    EXPECT_TRUE(CanWriteFile(file.string()));
    EXPECT_EQ(fake::ReadFile(file), std::string("solid \0 keep me", 15));
    EXPECT_EQ(fs::last_write_time(file), before);
}

TEST_F(WriteProbe, NewFileIsProbedAndRemovedAgain) {
    fs::path file = folder / "new file.obj";
    EXPECT_TRUE(CanWriteFile(file.string()));
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(WriteProbe, UnwritablePlacesAreRefused) {
    fs::create_directory(folder / "sub");
    // The link exists but its target does not. Opening it for creation would make target.txt
    // appear, which the last check of this test rules out.
    fs::create_symlink(folder / "target.txt", folder / "dangling");
    EXPECT_FALSE(CanWriteFile(""));
    EXPECT_FALSE(CanWriteFile((folder / "missing" / "x.stl").string()));
    EXPECT_FALSE(CanWriteFile((folder / "sub").string()));
    EXPECT_FALSE(CanWriteFile((folder / "dangling").string()));
    EXPECT_FALSE(fs::exists(folder / "target.txt"));
}

// Permission bits bind everyone but root, so as root the probe runs in a child that
// dropped to "nobody"; true when every probe was refused.
bool RefusedByUnprivilegedProbe(const std::vector<fs::path>& paths) {
    auto allRefused = [&] {
        for (const fs::path& path : paths) {
            if (CanWriteFile(path.string())) return false;
        }
        return true;
    };
    if (geteuid() != 0) return allRefused();
    // Giving up root cannot be undone within a process, so a child does it and the parent keeps
    // its rights for the later tests and clean-up.
    pid_t child = fork();
    if (child == 0) {
        // The user id goes last: once it is dropped, the process may no longer change its groups.
        // If one step fails, the child exits with 1 and the result is false, not a pass as root.
        bool dropped = setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0;
        // _exit skips exit handlers and the flushing of stdio buffers inherited from the parent,
        // so no test output appears twice.
        _exit(dropped && allRefused() ? 0 : 1);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(WriteProbe, ReadOnlyFileAndFolderAreRefused) {
    fs::path file = scratch.Write("locked.stl", "data");
    fs::create_directory(folder / "locked");
    // The unprivileged child must be able to pass through this folder; otherwise the refusal would
    // come from here and not from the bits set below.
    fs::permissions(folder, fs::perms::all);
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Leaves read and search permission (0555), so only creating an entry inside is forbidden.
    fs::permissions(folder / "locked", fs::perms::all & ~(fs::perms::owner_write | fs::perms::group_write |
                                                          fs::perms::others_write));
    EXPECT_TRUE(RefusedByUnprivilegedProbe({file, folder / "locked" / "new.stl"}));
    EXPECT_EQ(fake::ReadFile(file), "data");
}

TEST(WideText, ConvertsBothWaysAndReplacesBadInput) {
    struct Case {
        std::wstring wide;
        std::string utf8;
    } roundTrips[] = {
        {L"", ""},
        {L"model.stl", "model.stl"},
        {L"Z\u00fcrich \u20ac \U0001F600", "Z\xc3\xbcrich \xe2\x82\xac \xf0\x9f\x98\x80"},
    };
    for (const Case& c : roundTrips) {
        EXPECT_EQ(wstring_to_utf8(c.wide), c.utf8);
        EXPECT_EQ(utf8_to_wstring(c.utf8), c.wide);
    }
    const std::string replacement = "\xef\xbf\xbd";
    // Built from single units because a lone surrogate cannot be written as a universal character
    // name in a literal.
    EXPECT_EQ(wstring_to_utf8(std::wstring{L'a', wchar_t(0xD800), L'b'}), "a" + replacement + "b");
    // One past U+10FFFF, the last code point.
    EXPECT_EQ(wstring_to_utf8(std::wstring{wchar_t(0x110000)}), replacement);
    // The literal is split because a hex escape takes every hex digit that follows, and b is one.
    EXPECT_EQ(utf8_to_wstring("a\xff"
                              "b"),
              L"a\uFFFDb");
    EXPECT_EQ(utf8_to_wstring("a\xe2\x82"), L"a\uFFFD");  // cut-off sequence
    // Both stop at the first NUL, as terminated-string conversions do.
    EXPECT_EQ(wstring_to_utf8(std::wstring(L"ab\0cd", 5)), "ab");
    EXPECT_EQ(utf8_to_wstring(std::string("ab\0cd", 5)), L"ab");
}

TEST(ExecutableDir, IsTheFolderHoldingThisTestWithoutTrailingSlash) {
    std::string dir = getExecutableDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_NE(dir.back(), '/');
    // Depends on the name of the test binary, so renaming that target means changing this string
    // too.
    EXPECT_TRUE(fs::is_regular_file(fs::path(dir) / "platform_helpers_test"));
}

TEST(EmbeddedUiFont, HoldsTheWholeDejaVuSansFile) {
    // Starts with a wrong pointer and size, so a field left unset by the call fails the
    // comparison.
    EmbeddedFont font{reinterpret_cast<const unsigned char*>("stale"), 5};
    ReturnTypeFont(font);
    std::string onDisk = fake::ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    ASSERT_EQ(font.size, onDisk.size());
    ASSERT_NE(font.data, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(font.data), font.size), onDisk);
}

}  // namespace

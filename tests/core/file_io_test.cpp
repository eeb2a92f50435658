// Tests of the shared file helpers: whole-or-nothing replacement (unique temporary files,
// modes, links, devices and FIFOs, concurrent writers) and reads that refuse what is not
// a regular file.
#include "orvCore/file_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "orvCore/core.h"
#include "orvCore/logger.h"
#include "scratch_folder.h"

namespace fs = std::filesystem;

namespace {

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(folder)) names.push_back(item.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

mode_t ModeOf(const std::string& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

class FileIoTest : public ::testing::Test {
protected:
    orv::test::ScratchFolder folder;
};

// The old writer's fixed "<file>.tmp" followed a planted link and deleted a user's file.
TEST_F(FileIoTest, TemporaryNameIsUniqueAndNeverFollowsALink) {
    const std::string target = folder / "a.cfg";
    const std::string victim = folder.Write("victim", "precious");
    fs::create_symlink(victim, target + ".tmp");
    EXPECT_TRUE(orv::WriteFileAtomically(target, "new"));
    EXPECT_EQ(ReadText(target), "new");
    EXPECT_EQ(ReadText(victim), "precious");
    EXPECT_TRUE(fs::is_symlink(target + ".tmp"));

    fs::remove(target + ".tmp");
    folder.Write("a.cfg.tmp", "the user's own");
    EXPECT_TRUE(orv::WriteFileAtomically(target, "newer"));
    EXPECT_EQ(ReadText(target + ".tmp"), "the user's own");
    EXPECT_EQ(Names(folder.path()), (std::vector<std::string>{"a.cfg", "a.cfg.tmp", "victim"}));
}

TEST_F(FileIoTest, ModeIsKeptAndANewFileFollowsTheUmask) {
    for (const mode_t mode : {0600, 0640, 0604}) {
        const std::string path = folder.Write("m" + std::to_string(mode), "old");
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        EXPECT_TRUE(orv::WriteFileAtomically(path, "new"));
        EXPECT_EQ(ModeOf(path), mode);
        EXPECT_EQ(ReadText(path), "new");
    }
    const mode_t previous = ::umask(027);
    EXPECT_TRUE(orv::WriteFileAtomically(folder / "fresh", "x"));
    ::umask(previous);
    EXPECT_EQ(ModeOf(folder / "fresh"), 0640);
}

TEST_F(FileIoTest, LinkIsKeptAndItsTargetReplaced) {
    const std::string real = folder.Write("real", "old");
    const std::string link = folder / "link";
    fs::create_symlink(real, link);
    EXPECT_TRUE(orv::WriteFileAtomically(link, "new"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadText(real), "new");
}

// Replacing /dev/null with a regular file (as root) broke the whole machine.
TEST_F(FileIoTest, DeviceIsWrittenInPlaceNeverReplaced) {
    EXPECT_TRUE(orv::WriteFileAtomically("/dev/null", "discarded"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(FileIoTest, FifoIsWrittenInPlaceAndOneWithoutReaderFailsAtOnce) {
    const std::string fifo = folder / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(orv::WriteFileAtomically(fifo, "nobody reads"));

    std::string received;
    std::thread reader([&] { received = ReadText(fifo); });
    // The reader's open completes only once a writer opens, so retry until it is there.
    bool written = false;
    for (int i = 0; i < 500 && !written; ++i) {
        written = orv::WriteFileAtomically(fifo, "through the pipe");
        if (!written) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    reader.join();
    EXPECT_TRUE(written);
    EXPECT_EQ(received, "through the pipe");
    EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST_F(FileIoTest, FailureLeavesTheOldFileAndNoTemporary) {
    const std::string occupied = folder / "occupied";
    fs::create_directories(occupied + "/inside");
    EXPECT_FALSE(orv::WriteFileAtomically(occupied, "x"));  // a folder is not written into
    EXPECT_FALSE(orv::WriteFileAtomically(folder / "missing/x", "x"));
    EXPECT_FALSE(orv::WriteFileAtomically("", "x"));
    if (::geteuid() != 0) {
        const std::string locked = folder.Write("locked", "old");
        fs::permissions(locked, fs::perms::owner_read);
        EXPECT_FALSE(orv::WriteFileAtomically(locked, "new"));
        EXPECT_EQ(ReadText(locked), "old");
        fs::permissions(locked, fs::perms::owner_all);
    }
    for (const std::string& name : Names(folder.path())) EXPECT_EQ(name.find(".tmp"), std::string::npos);
}

// Two writers of one path used to splice their lines into one file.
TEST_F(FileIoTest, ConcurrentWritersLeaveOneWholeFile) {
    const std::string path = folder / "shared.cfg";
    const std::string a(100000, 'a'), b(60000, 'b');
    for (int round = 0; round < 20; ++round) {
        std::thread first([&] { EXPECT_TRUE(orv::WriteFileAtomically(path, a)); });
        std::thread second([&] { EXPECT_TRUE(orv::WriteFileAtomically(path, b)); });
        first.join();
        second.join();
        const std::string text = ReadText(path);
        EXPECT_TRUE(text == a || text == b) << "round " << round << ": " << text.size() << " bytes";
    }
    EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"shared.cfg"});
}

TEST_F(FileIoTest, ReadsRefuseWhatIsNotARegularFile) {
    const std::string fifo = folder / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string file = folder.Write("plain", std::string("a\0b", 3));
    std::string out = "unchanged";
    for (const std::string& refused : {fifo, folder / "", std::string("/dev/zero"), folder / "absent"}) {
        EXPECT_EQ(orv::OpenRegularFile(refused), -1) << refused;
        EXPECT_FALSE(orv::ReadRegularFile(refused, out)) << refused;
        EXPECT_EQ(out, "unchanged");
    }
    EXPECT_TRUE(orv::ReadRegularFile(file, out));
    EXPECT_EQ(out, std::string("a\0b", 3));
    const int fd = orv::OpenRegularFile(file);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::fcntl(fd, F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);
    ::close(fd);
}

// A caller that looks elsewhere when the disk has nothing must not look elsewhere for a
// file that is there but unreadable.
TEST_F(FileIoTest, ReadsTellAMissingFileFromAnUnreadableOne) {
    const std::string fifo = folder / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string dangling = folder / "dangling";
    fs::create_symlink(folder / "nowhere", dangling);
    const std::string file = folder.Write("plain", "text");
    struct Case {
        std::string path;
        orv::FileRead outcome;
    };
    const Case cases[] = {
        {file, orv::FileRead::Done},
        {folder / "absent", orv::FileRead::Missing},
        {folder / "absent/below", orv::FileRead::Missing},
        {dangling, orv::FileRead::Missing},
        {fifo, orv::FileRead::Failed},
        {folder / "", orv::FileRead::Failed},
        {"/dev/zero", orv::FileRead::Failed},
    };
    for (const Case& c : cases) {
        std::string out = "unchanged";
        EXPECT_EQ(orv::ReadRegularFileIfPresent(c.path, out), c.outcome) << c.path;
        EXPECT_EQ(out, c.outcome == orv::FileRead::Done ? "text" : "unchanged") << c.path;
    }
}

// A sparse file claims gigabytes on an empty disk: it is refused before a byte is read.
TEST_F(FileIoTest, ReadsRefuseAFileOverTheLimitBeforeReading) {
    const std::uint64_t limit = orv::DataFileLimit();
    orv::SetDataFileLimit(std::uint64_t{1} << 20);
    const std::string sparse = folder.Write("sparse.lua", "");
    ASSERT_EQ(::truncate(sparse.c_str(), off_t{8} << 30), 0);
    const std::string full = folder.Write("full.lua", std::string(std::size_t{1} << 20, 'x'));
    LOG.ClearLogs();
    std::string out = "unchanged";
    EXPECT_FALSE(orv::ReadRegularFile(sparse, out));
    EXPECT_EQ(out, "unchanged");
    ASSERT_EQ(LOG.GetLogs().size(), 1u);
    EXPECT_NE(LOG.GetLogs().front().message.find(sparse + " is larger than the data file limit of 1 MiB"),
              std::string::npos)
        << LOG.GetLogs().front().message;
    EXPECT_TRUE(orv::ReadRegularFile(full, out));  // the limit itself is allowed
    EXPECT_EQ(out.size(), std::size_t{1} << 20);
    orv::SetDataFileLimit(limit);
}

// Saves that end badly, each in a child that started the core: one past the file-size limit
// fails (the core ignores SIGXFSZ, which would end the program) and keeps the old file; the
// temporaries a killed save left are removed by the next save of that file, while those of
// a live process, of other files and of other naming stay.
TEST_F(FileIoTest, SavesPastTheSizeLimitOrAfterAKilledSave) {
    const pid_t gone = ::fork();  // a process id that is no longer running
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const auto temporary = [](const std::string& name, pid_t pid) {
        return "." + name + "." + std::to_string(pid) + ".0.123.tmp";
    };
    const std::string stale = temporary("target", gone), live = temporary("target", ::getpid());
    const std::string other = temporary("other", gone), odd = ".target.x.tmp";
    struct Case {
        const char* what;
        std::vector<std::string> planted;
        rlim_t sizeLimit;  // RLIM_INFINITY: none
        bool saved;
        std::vector<std::string> left;  // besides target
    } cases[] = {
        {"past the file-size limit", {}, 4096, false, {}},
        {"after a killed save", {stale, live, other, odd}, RLIM_INFINITY, true, {live, other, odd}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        orv::test::ScratchFolder tree;
        const std::string target = tree.Write("target", "old");
        for (const std::string& name : c.planted) tree.Write(name, "partial");
        const pid_t child = ::fork();
        if (child == 0) {
            Core().InitCore();
            const rlimit limit{c.sizeLimit, RLIM_INFINITY};
            const bool saved = ::setrlimit(RLIMIT_FSIZE, &limit) == 0 &&
                               orv::WriteFileAtomically(target, std::string(std::size_t{64} << 10, 'n'));
            ::_exit(saved ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), c.saved ? 0 : 1);
        EXPECT_EQ(ReadText(target).size(), c.saved ? std::size_t{64} << 10 : 3u);
        std::vector<std::string> left = c.left;
        left.push_back("target");
        std::sort(left.begin(), left.end());
        EXPECT_EQ(Names(tree.path()), left);
    }
}

}  // namespace

// Tests of the virtual file system: path keys, mounting (including every way an archive
// can be cut short), reads, the request log, listings and concurrent readers.
#include "orvCore/virtual_file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <thread>

#include "scratch_folder.h"
#include "tools/archive_writer.h"

namespace fs = std::filesystem;
using orv::tools::ArchiveFile;
using orv::tools::ArchiveRecord;
using Bytes = std::vector<std::uint8_t>;

namespace {

Bytes ToBytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// Binary mode keeps every byte as stored, including the byte order mark the logs begin with. A
// file that cannot be opened reads as an empty string, so a comparison with expected text fails.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Swaps a standard stream's buffer for a string buffer while alive.
class StreamCapture {
public:
    // Members are initialised in declaration order, so buffer already exists when saved is set.
    // The call to rdbuf installs the new buffer and returns the old one, which is what saved
    // keeps.
    explicit StreamCapture(std::ostream& stream) : stream(stream), saved(stream.rdbuf(buffer.rdbuf())) {}
    // This body runs before buffer is destroyed, so the stream never points at a dead buffer. Text
    // written afterwards goes to the original target again.
    ~StreamCapture() { stream.rdbuf(saved); }
    std::string Text() const { return buffer.str(); }

private:
    std::ostream& stream;
    std::ostringstream buffer;
    std::streambuf* saved;
};

class VirtualFileSystemTest : public ::testing::Test {
protected:
    std::string WriteBytes(const std::string& name, const Bytes& bytes) {
        const std::string path = dir / name;
        // EXPECT is needed here because ASSERT returns without a value and so compiles only in
        // functions returning void.
        EXPECT_TRUE(orv::tools::WriteFileAtomically(path, bytes));
        return path;
    }
    std::string WriteArchive(const std::string& name, const std::vector<ArchiveFile>& files) {
        return WriteBytes(name, orv::tools::BuildArchive(files));
    }

    // Declared before vfs and therefore destroyed after it, so the file system lets go of its
    // archives and log while the folder still exists.
    orv::test::ScratchFolder dir;
    VirtualFileSystem vfs;
};

// The reference for the lexical step: the standard library's normalisation on a path
// whose separators are all '/', then the leading dot run removed.
std::string ReferenceNormalize(std::string path) {
    // On POSIX a backslash is an ordinary character in fs::path, so the separators have to be
    // unified before the path is normalised.
    std::replace(path.begin(), path.end(), '\\', '/');
    std::string out = fs::path(path).lexically_normal().generic_string();
    // The erase takes every leading dot and slash, not just whole "../" steps, so "../.hidden/a"
    // becomes "hidden/a". A result of "../.." is erased completely, while a lone ".." does not
    // match the test and stays.
    if (out.starts_with("../") || out.starts_with("./")) out.erase(0, out.find_first_not_of("./"));
    return out;
}

}  // namespace

TEST(NormalizePath, KnownPaths) {
    // The pairs fix the edge cases. A path that cancels itself out gives ".", as "a/.." does, and
    // a removed last step leaves its slash, as in "a/". A ".." right after a root or a drive
    // prefix is dropped, so "C:\\..\\x" gives "C:/x". Case is kept.
    const std::pair<std::string, std::string> cases[] = {
        {"../../shaders/basic.glsl", "shaders/basic.glsl"},
        {"..\\shaders\\basic.glsl", "shaders/basic.glsl"},
        {"shaders//./basic.glsl", "shaders/basic.glsl"},
        {"../.hidden/a", "hidden/a"},
        {"./scripts//main.lua", "scripts/main.lua"},
        {"a/b/../c", "a/c"},
        {"a/b/..", "a/"},
        {"a/..", "."},
        {"a/./", "a/"},
        {"../", ".."},
        {".", "."},
        {"..", ".."},
        {"", ""},
        {"../..", ""},
        {"./../.", ".."},
        {"/../x", "/x"},
        {"\\\\x\\\\y", "/x/y"},
        {"C:/data/x", "C:/data/x"},
        {"C:\\..\\x", "C:/x"},
        {"Scripts/Main.LUA", "Scripts/Main.LUA"},
        {"...x/y", "...x/y"},
    };
    for (const auto& [in, expected] : cases) EXPECT_EQ(VirtualFileSystem::NormalizePath(in), expected) << in;
}

TEST(NormalizePath, AgreesWithStandardLexicalNormalisation) {
    // The fixed seed gives the same paths on every run, so a failure can be repeated.
    std::mt19937 random(12345);
    // The dot appears twice to make "." and ".." steps more frequent. Adding ':' would break the
    // agreement: on POSIX fs::path treats "C:" as a plain name and reduces "C:/../x" to "x", while
    // NormalizePath gives "C:/x".
    const char alphabet[] = {'a', 'b', '.', '.', '/', '\\'};
    for (int n = 0; n < 20000; ++n) {
        // Lengths run from 0 to 11, so the empty path is covered as well.
        std::string path(random() % 12, ' ');
        for (char& c : path) c = alphabet[random() % sizeof alphabet];
        ASSERT_EQ(VirtualFileSystem::NormalizePath(path), ReferenceNormalize(path)) << '"' << path << '"';
    }
}

// Each way a header or table can end early has its own message naming the archive; nothing
// gets mounted.
TEST_F(VirtualFileSystemTest, BrokenArchivesReportWhereTheyEnd) {
    // The bytes are taken by value, so each case cuts its own copy and the two base archives stay
    // whole.
    const auto cut = [](Bytes bytes, std::size_t size) {
        bytes.resize(size);
        return bytes;
    };
    const auto withTableOffset = [](Bytes bytes, std::uint8_t fill) {
        // Bytes 13 to 20 of the header hold the table offset. All eight get the same value, so the
        // result does not depend on byte order: 0x7F gives a huge positive offset, and 0xFF gives
        // one that would be -1 as a signed number.
        std::fill(bytes.begin() + 13, bytes.begin() + 21, fill);
        return bytes;
    };
    const Bytes good = orv::tools::BuildArchive({{"../a.txt", ToBytes("abc")}});
    // The single record takes 24 bytes from position 21: 2 for the path length, 6 for the path, 8
    // for the offset and 8 for the size. The cuts below each end inside one of these, for example
    // 22 leaves one byte of the length and 36 leaves seven of the offset.
    const Bytes table = orv::tools::BuildRawArchive({{"pqrstu", 21, 0}}, {}, 1);  // table right after header

    struct Case {
        const char* name;
        Bytes bytes;
        std::string message;  // "%" stands for the archive's path
    };
    // Where the count claims two records and the table holds one, the first is read normally and
    // the failure comes at the path length of the second.
    const std::vector<Case> cases = {
        {"empty", {}, "ERROR: Invalid archive signature: %\n"},
        {"four_bytes", cut(good, 4), "ERROR: Invalid archive signature: %\n"},
        {"wrong_signature", ToBytes("ORVDXaaaaaaaaaaaaaaaaaaaa"), "ERROR: Invalid archive signature: %\n"},
        {"signature_only", cut(good, 5), "ERROR: Failed to read archive header: %\n"},
        {"header_cut", cut(good, 20), "ERROR: Failed to read archive header: %\n"},
        {"no_table", cut(table, 21), "ERROR: Failed to read path length: %\n"},
        {"path_length_cut", cut(table, 22), "ERROR: Failed to read path length: %\n"},
        {"path_cut", cut(table, 21 + 2 + 5), "ERROR: Failed to read path: %\n"},
        {"offset_cut", cut(table, 21 + 2 + 6 + 7), "ERROR: Failed to read file entry: %\n"},
        {"size_cut", cut(table, 21 + 2 + 6 + 8 + 7), "ERROR: Failed to read file entry: %\n"},
        {"count_too_large", orv::tools::BuildRawArchive({{"p", 21, 0}}, {}, 2),
         "ERROR: Failed to read path length: %\n"},
        {"table_beyond_end", withTableOffset(table, 0x7F), "ERROR: Failed to read path length: %\n"},
        {"table_beyond_any_file", withTableOffset(table, 0xFF), "ERROR: Failed to read path length: %\n"},
    };
    // One sound archive is mounted first, so the checks at the end can show that the failed mounts
    // neither added anything nor disturbed it.
    ASSERT_TRUE(vfs.Mount(WriteBytes("good.orvdata", good)));
    for (const Case& c : cases) {
        const std::string path = WriteBytes(std::string(c.name) + ".orvdata", c.bytes);
        // A new capture for each case, so the comparison sees only the messages of this one Mount.
        StreamCapture err(std::cerr);
        EXPECT_FALSE(vfs.Mount(path)) << c.name;
        std::string expected = c.message;
        if (const auto at = expected.find('%'); at != std::string::npos) expected.replace(at, 1, path);
        EXPECT_EQ(err.Text(), expected) << c.name;
    }
    StreamCapture err(std::cerr);
    const std::string missing = dir / "missing.orvdata";
    EXPECT_FALSE(vfs.Mount(missing));
    EXPECT_EQ(err.Text(), "ERROR: Cannot open archive: " + missing + "\n");

    EXPECT_EQ(vfs.MountCount(), 1u);
    EXPECT_EQ(vfs.ListFiles(""), std::vector<std::string>{"a.txt"});
}

TEST_F(VirtualFileSystemTest, EmptyTableMountsWhereverItsOffsetPoints) {
    Bytes bytes = orv::tools::BuildRawArchive({}, {}, 0);
    // Sets the table offset to its largest value. With a count of zero there is no record to read,
    // so the offset must not be treated as an error.
    for (int i = 13; i < 21; ++i) bytes[i] = 0xFF;
    ASSERT_TRUE(vfs.Mount(WriteBytes("empty.orvdata", bytes)));
    EXPECT_EQ(vfs.MountCount(), 1u);
    EXPECT_TRUE(vfs.ListFiles("").empty());
}

// Two rules meet here: between archives the one mounted first wins, and within one archive the
// last record wins. The two dup.lua records differ in spelling but normalise to the same key.
TEST_F(VirtualFileSystemTest, ReadsFindTheFirstArchiveHoldingTheKey) {
    ASSERT_TRUE(vfs.Mount(WriteArchive("one.orvdata", {{"../scripts/main.lua", ToBytes("first")},
                                                       {"../scripts/dup.lua", ToBytes("old")},
                                                       {"..\\scripts\\dup.lua", ToBytes("new")}})));
    ASSERT_TRUE(vfs.Mount(WriteArchive("two.orvdata", {{"../scripts/main.lua", ToBytes("second")},
                                                       {"../scripts/only2.lua", ToBytes("two")}})));
    for (const char* request : {"..\\scripts\\main.lua", "./scripts//main.lua", "scripts/main.lua"}) {
        // Starts out longer than the file, so bytes left over from before would show.
        Bytes out = ToBytes("previous contents");
        EXPECT_TRUE(vfs.ReadFile(request, out)) << request;
        EXPECT_EQ(out, ToBytes("first")) << request;
    }
    Bytes out;
    EXPECT_TRUE(vfs.ReadFile("scripts/dup.lua", out));
    EXPECT_EQ(out, ToBytes("new"));  // the later record of one archive wins
    EXPECT_TRUE(vfs.ReadFile("scripts/only2.lua", out));
    EXPECT_EQ(out, ToBytes("two"));

    out = ToBytes("kept");
    // Keys are case-sensitive, so this is a miss, and a miss leaves the caller's vector as it was.
    EXPECT_FALSE(vfs.ReadFile("Scripts/main.lua", out));
    EXPECT_EQ(out, ToBytes("kept"));

    vfs.UnmountAll();
    EXPECT_EQ(vfs.MountCount(), 0u);
    EXPECT_FALSE(vfs.ReadFile("scripts/main.lua", out));
}

TEST_F(VirtualFileSystemTest, StreamsCopyTheBytesAndRefuseEmptyFiles) {
    ASSERT_TRUE(
        vfs.Mount(WriteArchive("a.orvdata", {{"cfg/a.cfg", ToBytes("key = 1\n")}, {"cfg/empty", {}}})));
    auto stream = vfs.OpenFileStream("cfg/a.cfg");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(*stream), {}), "key = 1\n");

    Bytes out = ToBytes("x");
    // An entry of zero bytes is a successful read that empties the vector. Only the stream form
    // treats it as a failure, with the same null result and warning as for a missing file.
    EXPECT_TRUE(vfs.ReadFile("cfg/empty", out));
    EXPECT_TRUE(out.empty());
    for (const char* path : {"cfg/empty", "../cfg/missing"}) {
        StreamCapture err(std::cerr);
        EXPECT_EQ(vfs.OpenFileStream(path), nullptr);
        // The warning quotes the path as it was requested, with its leading "../", and not the
        // normalised key.
        EXPECT_EQ(err.Text(), "[VFS] WARNING: Stream open failed or empty for '" + std::string(path) +
                                  "', returning nullptr.\n");
    }
}

// Forged offsets and sizes fail the read without allocating, stop the search, and leave
// the archive usable for its sound entries.
TEST_F(VirtualFileSystemTest, ForgedEntriesFailWithoutHarmingTheArchive) {
    const std::uint64_t data = orv::tools::kArchiveHeaderSize;
    // The data is the four bytes "GOOD" right after the header. The entry "past_end" starts inside
    // them but runs on too far. In "wraps" both numbers are 2^63 - 1, so their sum, 2^64 - 2,
    // overflows a signed 64-bit integer; a plain check of offset plus size against the file length
    // could let it through.
    const std::vector<ArchiveRecord> records = {
        {"good", data, 4},
        {"past_end", data + 2, 1000},
        {"huge", data, ~std::uint64_t{0}},
        {"wraps", ~std::uint64_t{0} >> 1, ~std::uint64_t{0} >> 1},
        {"bad_offset", ~std::uint64_t{0} - 1, 1},
        {"empty_far_away", ~std::uint64_t{0} >> 2, 0},  // nothing to cut short: reads as empty
    };
    ASSERT_TRUE(
        vfs.Mount(WriteBytes("forged.orvdata", orv::tools::BuildRawArchive(records, ToBytes("GOOD"), 6))));
    Bytes empty = ToBytes("x");
    EXPECT_TRUE(vfs.ReadFile("empty_far_away", empty));
    EXPECT_TRUE(empty.empty());
    // The second archive holds a sound "past_end", yet the read below must still fail: a broken
    // entry in the first archive is an error and not a miss that moves on to the next.
    ASSERT_TRUE(vfs.Mount(WriteArchive("backup.orvdata", {{"past_end", ToBytes("backup")}})));
    const std::string logPath = dir / "requests.log";
    {
        // Enabling the log prints a notice to standard output, which is kept out of the test's own
        // output here.
        StreamCapture out(std::cout);
        vfs.EnableLogging(logPath);
    }
    for (const char* path : {"past_end", "huge", "wraps", "bad_offset"}) {
        Bytes out;
        EXPECT_FALSE(vfs.ReadFile(path, out)) << path;
        Bytes good;
        // A sound entry is read after each failure, so an error state left behind on the archive's
        // file would show at once.
        EXPECT_TRUE(vfs.ReadFile("good", good)) << "after " << path;
        EXPECT_EQ(good, ToBytes("GOOD"));
    }
    const std::string success =
        "[READ REQUEST] good\n[NORMALIZED]   good\n[SUCCESS] Loaded 4 bytes from archive[0]\n";
    // Builds the six lines of one loop pass: three for the failed request and three for the read
    // of "good" that follows it.
    const auto failure = [&](const std::string& key, const std::string& line) {
        return "[READ REQUEST] " + key + "\n[NORMALIZED]   " + key + "\n" + line + "\n" + success;
    };
    // The log opens with a UTF-8 byte order mark. The first three entries fail while reading, but
    // "bad_offset" fails earlier, at the seek, and so has a different message.
    EXPECT_EQ(ReadText(logPath), "\xEF\xBB\xBF[VFS LOG] Started\n" +
                                     failure("past_end", "[ERROR] read failed for: past_end") +
                                     failure("huge", "[ERROR] read failed for: huge") +
                                     failure("wraps", "[ERROR] read failed for: wraps") +
                                     failure("bad_offset", "[ERROR] seekg failed in archive[0]"));
}

// An archive cut short after it was mounted: the read comes short and fails, and the
// entries still inside the file keep reading.
TEST_F(VirtualFileSystemTest, ArchiveShrunkAfterMountFailsOnlyTheLostEntries) {
    const std::string path =
        WriteArchive("shrink.orvdata", {{"front", ToBytes("AB")}, {"back", ToBytes("CDEF")}});
    ASSERT_TRUE(vfs.Mount(path));
    // The contents start right after the header, "AB" and then "CDEF", so four bytes leave "AB"
    // and "CD". The table is cut too, which means reads must rely on what Mount loaded and not go
    // back to it.
    fs::resize_file(path, orv::tools::kArchiveHeaderSize + 4);
    Bytes out;
    EXPECT_FALSE(vfs.ReadFile("back", out));
    EXPECT_TRUE(vfs.ReadFile("front", out));
    EXPECT_EQ(out, ToBytes("AB"));
}

TEST_F(VirtualFileSystemTest, RequestLogRecordsEachOutcome) {
    ASSERT_TRUE(vfs.Mount(WriteArchive("a.orvdata", {{"a", ToBytes("1")}})));
    ASSERT_TRUE(vfs.Mount(WriteArchive("b.orvdata", {{"../b/empty", {}}})));
    EXPECT_FALSE(vfs.IsLogOpen());
    vfs.Log("dropped while closed");

    const std::string first = dir / "first.log";
    // Quotes and a backslash in the file name show that the notice on standard output escapes
    // them, while the file itself is created under the raw name.
    const std::string second = dir / "second \"q\" \\.log";
    StreamCapture out(std::cout);
    vfs.EnableLogging(first);
    ASSERT_TRUE(vfs.IsLogOpen());
    Bytes bytes;
    // The results of these reads are not checked, because only the lines they leave in the log
    // matter here.
    vfs.ReadFile("..\\b\\empty", bytes);
    vfs.ReadFile("nothing", bytes);
    vfs.Log("host note");

    vfs.EnableLogging(second);  // closes the first log and starts a new one
    ASSERT_TRUE(vfs.IsLogOpen());
    vfs.ReadFile("./a", bytes);

    const std::string secondEscaped = dir / "second \\\"q\\\" \\\\.log";
    EXPECT_EQ(out.Text(), "[VFS] Logging enabled to: \"" + first + "\"\n[VFS] Logging enabled to: \"" +
                              secondEscaped + "\"\n");
    // The request line keeps the caller's spelling and the next line shows the key. Archives are
    // numbered from 0 in mount order, so "b/empty" is found in archive[1], and its zero bytes
    // still count as success.
    EXPECT_EQ(
        ReadText(first),
        "\xEF\xBB\xBF[VFS LOG] Started\n"
        "[READ REQUEST] ..\\b\\empty\n[NORMALIZED]   b/empty\n[SUCCESS] Loaded 0 bytes from archive[1]\n"
        "[READ REQUEST] nothing\n[NORMALIZED]   nothing\n[MISS] File not found in any archive\n"
        "host note\n");
    // This log is still open, so its lines must already have reached the file without waiting for
    // a close.
    EXPECT_EQ(ReadText(second),
              "\xEF\xBB\xBF[VFS LOG] Started\n"
              "[READ REQUEST] ./a\n[NORMALIZED]   a\n[SUCCESS] Loaded 1 bytes from archive[0]\n");

    // The folder does not exist, so the new log cannot be opened. The previous one is closed all
    // the same, and reads go on working without a log.
    vfs.EnableLogging(dir / "no_such_folder/x.log");
    EXPECT_FALSE(vfs.IsLogOpen());
    EXPECT_TRUE(vfs.ReadFile("a", bytes));
}

// Bare script names resolve to the first listed path, so the table's order must hold.
TEST_F(VirtualFileSystemTest, ListingsKeepEachArchivesTableOrder) {
    std::vector<ArchiveFile> files;
    std::vector<std::string> expected;
    for (int i = 0; i < 40; ++i) {
        // 17 and 40 share no factor, so the numbers 0 to 39 each appear once, in the order 0, 17,
        // 34, 11 and so on. A listing in sorted order would therefore not match.
        const std::string name = "scripts/" + std::to_string((i * 17) % 40) + "/main.lua";
        files.push_back({"../" + name, ToBytes(name)});
        expected.push_back(name);
    }
    files.push_back({"scripts/0/main.lua", ToBytes("replaced")});  // keeps its first place
    ASSERT_TRUE(vfs.Mount(WriteArchive("ordered.orvdata", files)));
    EXPECT_EQ(vfs.ListFiles("scripts"), expected);

    StreamCapture out(std::cout);
    // Without an argument the listing is printed to standard output, while the form with a prefix
    // returns the paths.
    vfs.ListFiles();
    std::istringstream lines(out.Text());
    std::string line;
    // Skips the heading line, so the remaining lines match the expected names one to one.
    std::getline(lines, line);
    for (const std::string& name : expected) {
        ASSERT_TRUE(std::getline(lines, line));
        EXPECT_TRUE(line.starts_with(" - " + name + " (")) << line;
    }
    Bytes bytes;
    // The duplicate record keeps the first one's place in the listing but supplies the contents.
    ASSERT_TRUE(vfs.ReadFile("scripts/0/main.lua", bytes));
    EXPECT_EQ(bytes, ToBytes("replaced"));
}

// Reads fill the caller's vector without zero-filling it first: whatever it held before
// (shorter, longer, empty), it ends up holding exactly the entry's bytes.
TEST_F(VirtualFileSystemTest, ReadsReplaceWhateverTheVectorHeld) {
    Bytes big(200000);
    // The term i / 251 keeps the pattern from repeating every 256 bytes, so a block copied to the
    // wrong place would not compare equal.
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    ASSERT_TRUE(vfs.Mount(WriteArchive("big.orvdata", {{"big", big}, {"small", ToBytes("abc")}})));
    // The sizes cover an empty vector, shorter ones, one byte short, an exact fit and a longer
    // one. The small read that follows then has to shrink from 200000 bytes to 3.
    for (const std::size_t held : {0u, 10u, 70000u, 199999u, 200000u, 300000u}) {
        Bytes out(held, 0xEE);
        ASSERT_TRUE(vfs.ReadFile("big", out)) << held;
        EXPECT_EQ(out, big) << held;
        ASSERT_TRUE(vfs.ReadFile("small", out)) << held;
        EXPECT_EQ(out, ToBytes("abc")) << held;
    }
}

TEST_F(VirtualFileSystemTest, MountRefusesAFifoWithoutBlocking) {
    const std::string fifo = dir / "pipe.orvdata";
    // Opening a FIFO for reading normally waits until some process opens it for writing. None does
    // here, so a Mount that opened it that way would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(vfs.Mount(fifo));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: Cannot open archive: " + fifo + "\n");
    EXPECT_FALSE(vfs.Mount(dir / ""));  // nor a folder
    EXPECT_EQ(vfs.MountCount(), 0u);
}

// Programs the editor starts must not inherit the request log.
TEST_F(VirtualFileSystemTest, RequestLogIsClosedOnExec) {
    const std::string logPath = dir / "exec.log";
    {
        StreamCapture out(std::cout);
        vfs.EnableLogging(logPath);
    }
    ASSERT_TRUE(vfs.IsLogOpen());
    // The links under /proc/self/fd show resolved paths, so the log's path is resolved as well;
    // otherwise a symbolic link in the scratch path would prevent a match.
    const fs::path log = fs::canonical(logPath);
    int found = 0;
    for (const auto& item : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        // A link that cannot be read yields an empty path and sets the error code without
        // throwing, so such an entry is simply skipped.
        if (fs::read_symlink(item.path(), error) != log) continue;
        ++found;
        const int fd = std::stoi(item.path().filename().string());
        EXPECT_EQ(::fcntl(fd, F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);
    }
    // Exactly one descriptor must refer to the log. Without this check the test would also pass if
    // the loop had found none.
    EXPECT_EQ(found, 1);
}

// With the log on, readers used to write it under the shared lock, so a steady stream of
// reads kept UnmountAll and Mount waiting for tens of seconds.
TEST_F(VirtualFileSystemTest, RemountWaitsOnlyForReadsInFlight) {
    const std::string archive = WriteArchive("busy.orvdata", {{"../content/f", Bytes(4096, 7)}});
    ASSERT_TRUE(vfs.Mount(archive));
    {
        StreamCapture out(std::cout);
        vfs.EnableLogging(dir / "busy.log");
    }
    std::atomic<bool> stop{false};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        // The results are ignored on purpose of the setup: between UnmountAll and Mount the file
        // is absent, so misses are normal here.
        readers.emplace_back([&] {
            Bytes out;
            while (!stop) vfs.ReadFile("content/f", out);
        });
    }
    // Gives the readers time to be running before the measurement starts.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i) {
        vfs.UnmountAll();
        ASSERT_TRUE(vfs.Mount(archive));
    }
    // Taken before the readers are told to stop, so all five rounds compete with them for the
    // whole measured time.
    const auto took = std::chrono::steady_clock::now() - start;
    stop = true;
    for (auto& reader : readers) reader.join();
    EXPECT_LT(took, std::chrono::seconds(2));
}

TEST_F(VirtualFileSystemTest, ListingsFollowMountOrderAndPlainPrefixes) {
    ASSERT_TRUE(vfs.Mount(WriteArchive("one.orvdata", {{"../scripts/a.lua", ToBytes("12")},
                                                       {"../scripts_old/b.lua", ToBytes("3")},
                                                       {"../content/c.png", {}}})));
    ASSERT_TRUE(vfs.Mount(WriteArchive("two.orvdata", {{"../scripts/a.lua", ToBytes("x")}})));
    // Works on a copy and sorts it, so these checks cover which paths are listed and leave the
    // order within an archive aside.
    auto sorted = [](std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    // A path held by both archives is listed twice, since the listing does not hide entries that a
    // read would never reach.
    EXPECT_EQ(sorted(vfs.ListFiles("")), (std::vector<std::string>{"content/c.png", "scripts/a.lua",
                                                                   "scripts/a.lua", "scripts_old/b.lua"}));
    // The prefix is compared as plain text with no folder boundary, so "scripts" also matches
    // "scripts_old/b.lua".
    EXPECT_EQ(sorted(vfs.ListFiles("scripts")),
              (std::vector<std::string>{"scripts/a.lua", "scripts/a.lua", "scripts_old/b.lua"}));
    // The prefix is not normalised as read requests are, and no key here begins with "../", so
    // nothing matches.
    EXPECT_TRUE(vfs.ListFiles("../scripts").empty());
    EXPECT_EQ(vfs.ListFiles("").back(), "scripts/a.lua");  // the second archive comes last

    StreamCapture out(std::cout);
    vfs.ListFiles();
    std::istringstream lines(out.Text());
    std::vector<std::string> printed;
    for (std::string line; std::getline(lines, line);) printed.push_back(line);
    // One heading, three lines for the first archive and one for the second.
    ASSERT_EQ(printed.size(), 5u);
    EXPECT_EQ(printed[0], "Mounted Virtual Files:");
    EXPECT_EQ(printed[4], " - scripts/a.lua (1 bytes)");
    EXPECT_EQ(sorted({printed.begin() + 1, printed.end() - 1}),
              (std::vector<std::string>{" - content/c.png (0 bytes)", " - scripts/a.lua (2 bytes)",
                                        " - scripts_old/b.lua (1 bytes)"}));
}

// Several threads read one archive while another reads a second archive, lists, logs and
// mounts; every read must return its own file's bytes and each request's lines stay together.
TEST_F(VirtualFileSystemTest, ConcurrentReadersGetTheirOwnBytes) {
    std::vector<ArchiveFile> shared, other;
    for (int i = 0; i < 64; ++i) {
        // Size and fill byte both depend on the index, so bytes from another file cannot pass: f3
        // is 1111 bytes of value 3, while g3 is 53 bytes of value 197.
        shared.push_back(
            {"../content/f" + std::to_string(i), Bytes(1000 + i * 37, static_cast<std::uint8_t>(i))});
        other.push_back(
            {"../configs/g" + std::to_string(i), Bytes(50 + i, static_cast<std::uint8_t>(200 - i))});
    }
    ASSERT_TRUE(vfs.Mount(WriteArchive("shared.orvdata", shared)));
    ASSERT_TRUE(vfs.Mount(WriteArchive("other.orvdata", other)));
    const std::string late = WriteArchive("late.orvdata", {{"late", ToBytes("L")}});
    const std::string logPath = dir / "threads.log";
    {
        StreamCapture out(std::cout);
        vfs.EnableLogging(logPath);
    }

    // Threads only count their failures, and the total is checked once they have all joined. The
    // two file lists are not changed after the threads start, so they are read without a lock.
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            Bytes out;
            for (int n = 0; n < 300; ++n) {
                // 7 and 64 share no factor, so every thread goes through all 64 files. The term
                // with t gives each a different start: thread 0 reads 0, 7, 14 and thread 1 reads
                // 13, 20, 27.
                const int i = (n * 7 + t * 13) % 64;
                if (!vfs.ReadFile("content/f" + std::to_string(i), out) || out != shared[i].data) ++failures;
            }
        });
    }
    threads.emplace_back([&] {
        Bytes out;
        for (int n = 0; n < 300; ++n) {
            if (!vfs.ReadFile("configs/g" + std::to_string(n % 64), out) || out != other[n % 64].data)
                ++failures;
            // The count stays at 64 even after the late archive is mounted, because its only key
            // does not begin with "configs".
            if (vfs.ListFiles("configs").size() != 64) ++failures;
            vfs.Log("note " + std::to_string(n));
            // Mounts a third archive halfway through, while the other threads are still reading,
            // so the mount list changes under load.
            if (n == 150 && !vfs.Mount(late)) ++failures;
        }
    });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(vfs.MountCount(), 3u);

    // Every request is three consecutive lines: request, key, outcome.
    std::istringstream lines(ReadText(logPath));
    std::string line;
    // Drops the opening line of the log, which belongs to no request.
    std::getline(lines, line);
    int requests = 0;
    while (std::getline(lines, line)) {
        // Notes may fall between two requests. One that landed inside a request would be read by
        // the checks below as its second or third line and fail there.
        if (line.starts_with("note ")) continue;
        ASSERT_TRUE(line.starts_with("[READ REQUEST] ")) << line;
        ASSERT_TRUE(std::getline(lines, line) && line.starts_with("[NORMALIZED]   ")) << line;
        ASSERT_TRUE(std::getline(lines, line) && line.starts_with("[SUCCESS] Loaded ")) << line;
        ++requests;
    }
    // Four readers and the mixed thread make 300 requests each, 1500 in all, so a lost request
    // shows here even if every remaining group is whole.
    EXPECT_EQ(requests, 4 * 300 + 300);
}

// This holds only as long as no test in the same program mounts into the global instance; the
// fixture's tests use a vfs of their own.
TEST(GlobalVirtualFileSystem, StartsEmptyWithItsLogClosed) {
    EXPECT_EQ(g_VFS.MountCount(), 0u);
    EXPECT_FALSE(g_VFS.IsLogOpen());
}

// Tests of the text conversions and the whole-file reader: round trips, malformed
// input, NUL handling, extensions and every failure message.
#include "orvCore/text_encoding.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "scratch_folder.h"

namespace fs = std::filesystem;

namespace {

using orv::test::ScratchFolder;

// Compares the text conversions with tables of UTF-8 and wide strings, where malformed input has
// to turn into U+FFFD, whose three UTF-8 bytes are held here. The path and file tests create real
// entries in a scratch folder and capture the standard streams around each call whose printed
// message they check. For the file reader, the output extension is preset to a marker word, which
// shows whether a call wrote to it.
const std::string kReplacement = "\xEF\xBF\xBD";

}  // namespace

TEST(TextEncoding, ValidTextRoundTripsThroughWideCodePoints) {
    struct Case {
        std::string utf8;
        std::wstring wide;
    };
    const std::vector<Case> cases = {
        {"", L""},
        {"plain ascii", L"plain ascii"},
        {"Gr\xC3\xBC\xC3\x9F", L"Gr\u00FC\u00DF"},
        {"\xE6\x97\xA5\xE6\x9C\xAC", L"\u65E5\u672C"},
        {"\xF0\x9F\x98\x80", std::wstring(1, wchar_t(0x1F600))},  // one code point, not a pair
    };
    // Each pair is checked in both directions, and the narrow conversion has to agree with the
    // UTF-8 one.
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8ToWString(c.utf8), c.wide) << c.utf8;
        EXPECT_EQ(WideToUtf8(c.wide), c.utf8) << c.utf8;
        EXPECT_EQ(AnsiToWString(c.utf8.c_str()), c.wide) << c.utf8;
    }
}

TEST(TextEncoding, MalformedUtf8BecomesReplacementCharacters) {
    struct Case {
        const char* name;
        std::string utf8;
        std::wstring wide;
    };
    // A malformed sequence costs one replacement as a whole, not one per byte: the two bytes C0 AF
    // give a single U+FFFD. A sequence cut short does not swallow the next character, so E2 82
    // followed by x still yields the x.
    const std::vector<Case> cases = {
        {"stray byte", "a\xFFz", L"a\uFFFDz"},
        {"lone continuation", "\x80x", L"\uFFFDx"},
        {"cut short at end", "a\xE2\x82", L"a\uFFFD"},
        {"cut short mid-text", "\xE2\x82x", L"\uFFFDx"},
        {"overlong", "\xC0\xAF", L"\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", L"\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", L"\uFFFD"},
    };
    for (const Case& c : cases) {
        std::wstring wide;
        // Bad input must be repaired and not reported by an exception; the fatal form stops before
        // an unset result is compared.
        ASSERT_NO_THROW(wide = Utf8ToWString(c.utf8)) << c.name;
        EXPECT_EQ(wide, c.wide) << c.name;
        // The narrow code page is UTF-8 here, so both narrow paths repair alike.
        EXPECT_EQ(AnsiToUtf8(c.utf8.c_str()), WideToUtf8(c.wide)) << c.name;
        EXPECT_EQ(FixEncoding(c.utf8.c_str()), AnsiToUtf8(c.utf8.c_str())) << c.name;
    }
}

TEST(TextEncoding, InvalidWideCodeUnitsBecomeReplacementCharacters) {
    // Both ends of the surrogate range, the first value past the last code point, and all bits
    // set. Where wchar_t is signed, that last one is negative, so an upper limit alone would not
    // catch it.
    const std::vector<wchar_t> invalid = {wchar_t(0xD800), wchar_t(0xDFFF), wchar_t(0x110000), wchar_t(-1)};
    for (const wchar_t unit : invalid) {
        std::wstring wide = L"a";
        // Placed between two letters to show that only the bad unit is replaced and its neighbours
        // survive.
        wide += unit;
        wide += L"b";
        std::string utf8;
        ASSERT_NO_THROW(utf8 = WideToUtf8(wide)) << int(unit);
        EXPECT_EQ(utf8, "a" + kReplacement + "b") << int(unit);
    }
}

TEST(TextEncoding, ConversionStopsAtFirstNul) {
    // The length of 5 puts the NUL and "cd" inside the string object; without it the constructor
    // itself would stop at the NUL and the conversion would see only "ab".
    EXPECT_EQ(Utf8ToWString(std::string("ab\0cd", 5)), L"ab");
    EXPECT_EQ(WideToUtf8(std::wstring(L"ab\0cd", 5)), "ab");
    EXPECT_EQ(Utf8ToWString(std::string("\0x", 2)), L"");
}

TEST(TextEncoding, NullNarrowTextGivesEmptyResults) {
    EXPECT_EQ(AnsiToWString(nullptr), L"");
    EXPECT_EQ(AnsiToUtf8(nullptr), "");
    EXPECT_EQ(FixEncoding(nullptr), "");
    EXPECT_EQ(BufferToString(nullptr), "");
    // The x after the first NUL must not reach the result.
    const char buffer[] = {'o', 'k', '\0', 'x', '\0'};
    EXPECT_EQ(BufferToString(buffer), "ok");
}

TEST(TextEncoding, ShortPathOfExistingPathIsThePathItself) {
    ScratchFolder folder;
    // The name holds two accented letters, so the path passes through the conversion with
    // multi-byte characters.
    const std::string file = folder.Write("d\xC3\xA9j\xC3\xA0.txt", "x");
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(ConvertUtf8ToShortPath(file), file);
    // The function prints the path on its way, and the capture begun before the call keeps that
    // line for an exact comparison.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "[ConvertUtf8ToShortPath] Wide path: " + file + "\n");
}

TEST(TextEncoding, ShortPathOfMissingPathIsEmptyWithMessage) {
    ScratchFolder folder;
    const std::string missing = folder / "nope.txt";
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(ConvertUtf8ToShortPath(missing), "");
    // Fetching the text also ends the capture. The same is done for standard output, whose text
    // this test does not need.
    const std::string err = ::testing::internal::GetCapturedStderr();
    ::testing::internal::GetCapturedStdout();
    // The message carries the error as a number, here that of a path that does not exist.
    EXPECT_EQ(err, "GetShortPathNameW failed: " + std::to_string(ENOENT) + "\n");
}

TEST(ReadFileToMemory, ReadsWholeFileAndReportsExtensionFromLastDot) {
    ScratchFolder folder;
    struct Case {
        std::string relative;
        std::string extensionTail;  // expected extension, taken from the full path
    };
    // The extension runs from the last dot of the full path to its end, even across a slash:
    // "models/old.set/box" gives ".set/box". Letter case is kept, as in ".FBX".
    const std::vector<Case> cases = {
        {"box.FBX", ".FBX"},
        {"models/old.set/box", ".set/box"},
        {"twice.tar.gz", ".gz"},
        {"mod\xC3\xA8le.stl", ".stl"},
    };
    // The length of 13 counts the embedded NUL, so the comparison covers the bytes after it as
    // well.
    const std::string bytes("solid\0\r\n\xFF end", 13);  // binary: no newline translation
    for (const Case& c : cases) {
        const std::string path = folder.Write(c.relative, bytes);
        std::string extension = "untouched";
        const std::vector<std::uint8_t> data = ReadFileToMemory(path, extension);
        EXPECT_EQ(std::string(data.begin(), data.end()), bytes) << c.relative;
        EXPECT_EQ(extension, c.extensionTail) << c.relative;
    }
}

TEST(ReadFileToMemory, PathWithoutAnyDotGivesEmptyExtension) {
    ScratchFolder folder;
    const std::string path = folder.Write("plainfile", "abc");
    // The dot search covers the whole path, so a dot in the temporary folder's name would give a
    // non-empty extension and the expectation below would not apply.
    if (path.find('.') != std::string::npos) GTEST_SKIP() << "temporary folder name has a dot";
    std::string extension = "untouched";
    EXPECT_EQ(ReadFileToMemory(path, extension).size(), 3u);
    EXPECT_EQ(extension, "");
}

TEST(ReadFileToMemory, FailuresGiveEmptyVectorMessageAndKeepExtension) {
    ScratchFolder folder;
    const std::string empty = folder.Write("empty.obj", "");
    const std::string missing = folder / "missing.obj";
    // The name has a dot on purpose: an extension could be taken from it, yet a failed read must
    // leave the caller's string alone.
    const std::string directory = folder / "sub.dir";
    fs::create_directories(directory);
    const std::string fifo = folder / "pipe.ply";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    struct Case {
        std::string path;
        std::string message;
    };
    // The message tells the failures apart: a directory is reported like a missing file, a pipe
    // like an empty one.
    const std::vector<Case> cases = {
        {empty, "[ReadFileToMemory] File is empty or size error: " + empty + "\n"},
        {missing, "[ReadFileToMemory] Failed to open file: " + missing + "\n"},
        {directory, "[ReadFileToMemory] Failed to open file: " + directory + "\n"},
        // Not a regular file: refused without blocking on a writer that never comes.
        {fifo, "[ReadFileToMemory] File is empty or size error: " + fifo + "\n"},
    };
    for (const Case& c : cases) {
        std::string extension = "keep";
        ::testing::internal::CaptureStderr();
        EXPECT_TRUE(ReadFileToMemory(c.path, extension).empty()) << c.path;
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.message);
        EXPECT_EQ(extension, "keep") << c.path;
    }
}

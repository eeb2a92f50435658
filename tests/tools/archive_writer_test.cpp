// Tests of the archive writer: the exact bytes of the format, folder packing and the
// whole-or-nothing file write.
#include "tools/archive_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "orvCore/virtual_file_system.h"
#include "scratch_folder.h"

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

namespace {

class ArchiveWriterTest : public ::testing::Test {
protected:
    orv::test::ScratchFolder scratch;
    const fs::path dir = scratch.path();
};

}  // namespace

// The layout the reader depends on, byte for byte: little-endian, 21-byte header, data,
// then the table with absolute offsets.
TEST(ArchiveWriter, LaysOutHeaderDataAndTable) {
    const Bytes archive = orv::tools::BuildArchive({{"a/b", {'x', 'y'}}, {"c", {}}});
    const Bytes expected = {
        'O', 'R', 'V', 'D', 'B',           // signature
        1,   0,   0,   0,                  // unchecked word
        2,   0,   0,   0,                  // entry count
        23,  0,   0,   0,   0,   0, 0, 0,  // table offset
        'x', 'y',                          // data of "a/b"
        3,   0,   'a', '/', 'b',           // record 1: path
        21,  0,   0,   0,   0,   0, 0, 0,  //   offset
        2,   0,   0,   0,   0,   0, 0, 0,  //   size
        1,   0,   'c',                     // record 2: path
        23,  0,   0,   0,   0,   0, 0, 0,  //   offset
        0,   0,   0,   0,   0,   0, 0, 0,  //   size
    };
    EXPECT_EQ(archive, expected);
}

TEST_F(ArchiveWriterTest, PacksAFolderTreeThatMountsBack) {
    scratch.Write("src/z.lua", "z");
    scratch.Write("src/sub/deeper/a.cfg", "key = 1\n");
    fs::create_directories(dir / "src" / "empty_folder");

    const auto files = orv::tools::CollectFolder((dir / "src").string(), "../scripts/");
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].path, "../scripts/sub/deeper/a.cfg");
    EXPECT_EQ(files[1].path, "../scripts/z.lua");

    const std::string archive = (dir / "scripts.orvdata").string();
    ASSERT_TRUE(orv::tools::WriteFileAtomically(archive, orv::tools::BuildArchive(files)));
    VirtualFileSystem vfs;
    ASSERT_TRUE(vfs.Mount(archive));
    Bytes out;
    ASSERT_TRUE(vfs.ReadFile("../scripts/sub/deeper/a.cfg", out));
    EXPECT_EQ(std::string(out.begin(), out.end()), "key = 1\n");
}

// A path the 16-bit length field cannot hold must stop the packing instead of
// yielding an archive whose table is shifted.
TEST_F(ArchiveWriterTest, RefusesPathsLongerThanTheLengthField) {
    const std::string longest(65535, 'p');
    const std::string archive = (dir / "long.orvdata").string();
    ASSERT_TRUE(orv::tools::WriteFileAtomically(archive, orv::tools::BuildArchive({{longest, {'x'}}})));
    VirtualFileSystem vfs;
    ASSERT_TRUE(vfs.Mount(archive));
    Bytes out;
    EXPECT_TRUE(vfs.ReadFile(longest, out));
    EXPECT_THROW(orv::tools::BuildArchive({{longest + "p", {'x'}}}), std::length_error);
    EXPECT_THROW(orv::tools::BuildRawArchive({{longest + "p", 21, 0}}, {}, 1), std::length_error);
}

// An unreadable file is an error, not an empty file in the archive.
TEST_F(ArchiveWriterTest, RefusesToPackAnUnreadableFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads any file";
    scratch.Write("src/secret.lua", "x");
    fs::permissions(dir / "src" / "secret.lua", fs::perms::none);
    EXPECT_THROW(orv::tools::CollectFolder((dir / "src").string(), "../scripts/"), std::runtime_error);
}

TEST_F(ArchiveWriterTest, WritesWholeOrNotAtAll) {
    const std::string target = (dir / "out.bin").string();
    ASSERT_TRUE(orv::tools::WriteFileAtomically(target, {'o', 'l', 'd'}));
    ASSERT_TRUE(orv::tools::WriteFileAtomically(target, {'n', 'e', 'w', '!'}));
    std::ifstream in(target, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new!");

    const fs::path missing = dir / "no_folder" / "out.bin";
    EXPECT_FALSE(orv::tools::WriteFileAtomically(missing.string(), {'x'}));
    EXPECT_FALSE(fs::exists(missing.parent_path()));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 1);  // no temporary left behind
}

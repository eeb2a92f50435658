// The plain-text material list reader on its own (broken material files are the material
// service's tests and the fuzzer's).
#include "resources/material_file.h"

#include "resource_fixtures.h"

namespace {

using namespace orv::test;

TEST(MaterialList, LinesAreTrimmedUnquotedAndFilteredByExtension) {
    TempDir dir;
    WriteText(dir / "list.txt",
              "  \"materials/brick.mat\",  \r\n"
              "\tstone.mat\n"
              "\n"
              "   \n"
              "\"a,b\".mat\n"
              "\" lead.mat\"\n"
              "upper.MAT\n"
              "notes.txt\n"
              "archive.mat.bak\n"
              ".mat\n"
              "dir/.mat\n"
              "folder.mat/inner\n"
              "last.mat");
    EXPECT_EQ(orv::res::ReadMaterialList(dir / "list.txt"),
              (std::vector<std::string>{"materials/brick.mat", "stone.mat", "ab.mat", " lead.mat", "last.mat"}));
    EXPECT_TRUE(orv::res::ReadMaterialList(dir / "missing.txt").empty());
}

}  // namespace

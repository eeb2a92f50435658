// Hostile files in a copy of the sample tree, each a small real reproducer of a file that
// once hung start-up, exhausted memory or ended the program: the host starts headless over
// each, runs its frames and exits 0, and says what it made of the file. To add a case, add
// a row: the files to place (paths relative to the tree; bin/ is the working folder) and a
// text the run must print.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "host_programs.h"
#include "scratch_folder.h"

namespace fs = std::filesystem;

namespace {

struct File {
    std::string path;
    std::string contents;
    off_t sparseSize = 0;  // non-zero: a sparse file of this size instead of contents
};

File Sparse(const std::string& path) {
    return {path, "", off_t{8} << 30};
}

struct Row {
    const char* what;
    std::vector<File> files;
    std::string expected;  // in what the run prints: the line naming the file, or what it read
};

// A 1 MiB string made by a few bytes of Lua, for files that copy it out again and again.
const std::string kMiB = "local s = 'x' for i = 1, 20 do s = s .. s end ";
// A combo box whose saved row 0 loads the English labels at start-up.
const File kLanguagePanel = {
    "scripts/ui_panel.lua",
    "panels = { { name = 'Lang', elements = { { type = 'ComboBox', label = 'Language',"
    " items = { { label = 'English' } } } } } }"};
const File kLanguageRow = {"bin/ui_state.lua", "ui_state = { ['Language'] = 0 }"};

const Row kRows[] = {
    // A C function as __index ran no Lua instruction, so no budget stopped the walk.
    {"variables behind a C __index",
     {{"scripts/hang_vars.lua", "variables = setmetatable({}, {__index = type})"}},
     "[Updater] Application is up to date."},
    {"variables copying one string again and again",
     {{"scripts/big_vars.lua", kMiB + "variables = {} for i = 1, 300 do variables[i] = { name = s } end"}},
     "../scripts/big_vars.lua holds more text than the data memory limit"},
    // Lua reports a border of 2^49 for this table; the list holds t[1] and t[2] before a nil.
    {"texture list with a border far past its entries",
     {{"configs/ui_textures.lua", "local t = {} for i = 49, 0, -1 do t[2^i] = 'x' end return t"}},
     "[LoadTextures] FAILED to load texture: x\n[LoadTextures] FAILED to load texture: x\n"},
    {"labels copying one string again and again",
     {{"scripts/localization/ui_labels_eng.lua",
       kMiB + "local t = {} for i = 1, 2e5 do t[i] = s end return t"},
      kLanguagePanel,
      kLanguageRow},
     "scripts/localization/ui_labels_eng.lua holds more text than the data memory limit"},
    {"sparse UI state", {Sparse("bin/ui_state.lua")}, "ui_state.lua is larger than the data file limit"},
    {"sparse version file", {Sparse("bin/version.cfg")}, "version.cfg is larger than the data file limit"},
};

void PrintTo(const Row& row, std::ostream* out) {
    *out << row.what;
}

class HostileFilesTest : public ::testing::TestWithParam<Row> {
protected:
    // The sample tree with the program and its version file in bin/, where the program
    // looks for the version file.
    void SetUp() override {
        for (const char* name : {"Shaders", "scripts", "content", "configs"}) {
            if (!fs::exists(kSample / (std::string(name) + ".orvdata")))
                GTEST_SKIP() << "sample archives not built (target sample_archives)";
        }
        fs::copy(kSample, root, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        const fs::path program(ORV_HOST_BINARY);
        for (const fs::path& file : {program, program.parent_path() / "version.cfg"})
            fs::copy_file(file, root / "bin" / file.filename(), fs::copy_options::overwrite_existing);
    }

    void Place(const File& file) const {
        const std::string path = scratch.Write(file.path, file.contents);
        if (file.sparseSize != 0) {
            ASSERT_EQ(::truncate(path.c_str(), file.sparseSize), 0) << path;
        }
    }

    const fs::path kSample = fs::path(__FILE__).parent_path().parent_path().parent_path() / "sample";
    orv::test::ScratchFolder scratch;
    const fs::path root = scratch.path();
};

TEST_P(HostileFilesTest, StartUpRunsItsFramesAndReportsTheFile) {
    const Row& row = GetParam();
    for (const File& file : row.files) Place(file);
    // A hang ends at the time limit with status 124.
    const orv::test::RunResult run = orv::test::RunProgram(
        root / "bin", {"timeout", "120", (root / "bin/orvane").string(), "--headless", "--frames", "3"});
    const std::string printed = run.out + run.err;
    EXPECT_EQ(run.exitCode, 0) << printed;
    EXPECT_NE(printed.find(row.expected), std::string::npos) << printed;
}

INSTANTIATE_TEST_SUITE_P(Rows, HostileFilesTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             std::string name;
                             for (const char c : std::string(info.param.what))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

}  // namespace

// The model file dialogs against fake zenity/kdialog programs: argument vectors, answers,
// cancel and failure, the fall-back order and the default extension of saved names.
#include <gtest/gtest.h>

#include <functional>

#include "fake_programs.h"
#include "orvCore/logger.h"
#include "orvCore/platform_helpers.h"

namespace {

using Args = std::vector<std::string>;

const std::string kOpenFilterArgs[] = {
    "--file-filter=All Supported Models | *.stl *.obj *.ply *.fbx",
    "--file-filter=All Files | *",
};

Args Concat(Args head, std::initializer_list<std::string> tail) {
    head.insert(head.end(), tail);
    return head;
}

struct DialogCall {
    const char* name;
    std::function<std::vector<std::string>()> run;  // the call, its answer as a list
    Args zenityArgs;                                // after the program name
    Args kdialogArgs;
};

std::vector<DialogCall> Calls() {
    Args openFilters(std::begin(kOpenFilterArgs), std::end(kOpenFilterArgs));
    return {
        {"open",
         [] {
             std::string path = OpenFileDialog("ignored", nullptr);
             return path.empty() ? Args{} : Args{path};
         },
         Concat({"--file-selection", "--title=Choose a model"}, {openFilters[0], openFilters[1]}),
         {"--title", "Choose a model", "--getopenfilename", ".",
          "*.stl *.obj *.ply *.fbx|All Supported Models\n*|All Files"}},
        {"open many",
         [] { return OpenFileDialogMulti("ignored", nullptr); },
         Concat({"--file-selection", "--title=Choose models", "--multiple", "--separator=\n"},
                {openFilters[0], openFilters[1]}),
         {"--title", "Choose models", "--multiple", "--separate-output", "--getopenfilename", ".",
          "*.stl *.obj *.ply *.fbx|All Supported Models\n*|All Files"}},
        {"save",
         [] {
             std::string path = SaveFileDialog("stl", "part.stl", nullptr);
             return path.empty() ? Args{} : Args{path};
         },
         {"--file-selection", "--title=Save Model", "--save", "--confirm-overwrite", "--filename=part.stl",
          "--file-filter=STL Files (*.stl) | *.stl", "--file-filter=OBJ Files (*.obj) | *.obj",
          "--file-filter=PLY Files (*.ply) | *.ply", "--file-filter=FBX Files (*.fbx) | *.fbx",
          "--file-filter=All Files | *"},
         {"--title", "Save Model", "--getsavefilename", "part.stl",
          "*.stl|STL Files (*.stl)\n*.obj|OBJ Files (*.obj)\n*.ply|PLY Files (*.ply)\n*.fbx|FBX Files "
          "(*.fbx)\n*|All Files"}},
    };
}

class FileDialogs : public fake::ProgramFolder {};

TEST_F(FileDialogs, ZenityGetsTitlesAndFiltersAndItsAnswerIsReturned) {
    WriteProgram("zenity", "/models/a b/jaw 'upper'.stl\n", 0);
    PutFolderFirstOnPath();
    for (const DialogCall& call : Calls()) {
        SCOPED_TRACE(call.name);
        EXPECT_EQ(call.run(), Args{"/models/a b/jaw 'upper'.stl"});
        EXPECT_EQ(ArgsOf("zenity"), call.zenityArgs);
    }
}

TEST_F(FileDialogs, MissingZenityFallsBackToKdialog) {
    WriteProgram("kdialog", "/models/x.ply\n", 0);
    UseOnlyFolderOnPath();
    for (const DialogCall& call : Calls()) {
        SCOPED_TRACE(call.name);
        EXPECT_EQ(call.run(), Args{"/models/x.ply"});
        EXPECT_EQ(ArgsOf("kdialog"), call.kdialogArgs);
    }
}

TEST_F(FileDialogs, OpenManyReturnsEveryChosenFileInOrder) {
    WriteProgram("zenity", "/m/one.stl\n/m/two words.obj\n\n/m/three.fbx\n", 0);
    PutFolderFirstOnPath();
    EXPECT_EQ(OpenFileDialogMulti("", nullptr), (Args{"/m/one.stl", "/m/two words.obj", "/m/three.fbx"}));
}

// Cancel (1) is silent; other exit codes are failures, which only ask a window for attention.
TEST_F(FileDialogs, CancelAndFailureGiveEmptyResultsWithoutLogging) {
    for (int exitCode : {1, 5, 255}) {
        WriteProgram("zenity", "/m/ignored.stl\n", exitCode);
        PutFolderFirstOnPath();
        LOG.ClearLogs();
        for (const DialogCall& call : Calls()) {
            SCOPED_TRACE(std::string(call.name) + " exit " + std::to_string(exitCode));
            EXPECT_TRUE(call.run().empty());
        }
        EXPECT_TRUE(LOG.GetLogs().empty());
    }
}

TEST_F(FileDialogs, NoDialogProgramGivesEmptyResultsAndAWarning) {
    UseOnlyFolderOnPath();
    for (const DialogCall& call : Calls()) {
        SCOPED_TRACE(call.name);
        LOG.ClearLogs();
        EXPECT_TRUE(call.run().empty());
        auto logs = LOG.GetLogs();
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_EQ(logs[0].level, LogLevel::WARNING);
        EXPECT_NE(logs[0].message.find("[FileDialog]"), std::string::npos);
    }
}

TEST_F(FileDialogs, SavedNameWithoutExtensionGetsTheDefaultOne) {
    struct Case {
        std::string typed, extension, expected;
    } cases[] = {
        {"/d/part", "stl", "/d/part.stl"},
        {"/d/part", ".obj", "/d/part.obj"},
        {"/d/part.ply", "stl", "/d/part.ply"},
        {"/d.v2/part", "stl", "/d.v2/part.stl"},
        {"/d/part", "", "/d/part"},
        {"", "stl", ""},  // cancelled stays empty
    };
    PutFolderFirstOnPath();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed + " + " + c.extension);
        WriteProgram("zenity", c.typed.empty() ? "" : c.typed + "\n", c.typed.empty() ? 1 : 0);
        EXPECT_EQ(SaveFileDialog(c.extension, "", nullptr), c.expected);
    }
}

// The default name reaches the program as one argument, untouched by any shell.
TEST_F(FileDialogs, DefaultFileNameArrivesIntact) {
    const std::string name = "my \"odd\" 'part' $(touch pwned); `id` *.stl";
    WriteProgram("zenity", "", 1);
    PutFolderFirstOnPath();
    SaveFileDialog("stl", name, nullptr);
    Args args = ArgsOf("zenity");
    EXPECT_NE(std::find(args.begin(), args.end(), "--filename=" + name), args.end());
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

}  // namespace

// The model file dialogs against fake zenity/kdialog programs: argument vectors, answers,
// cancel and failure, the fall-back order and the default extension of saved names.
#include <fnmatch.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include "fake_programs.h"
#include "orvCore/logger.h"
#include "orvCore/platform_helpers.h"

namespace {

using Args = std::vector<std::string>;

// The last entry has to stay the catch-all and the first has to keep its label text:
// EveryFilterMatchesEitherCase drops the last one and cuts the label off the first by length.
const std::string kOpenFilterArgs[] = {
    "--file-filter=All Supported Models | *.[sS][tT][lL] *.[oO][bB][jJ] *.[pP][lL][yY] *.[fF][bB][xX]",
    "--file-filter=All Files | *",
};

// Takes the head by value, so it extends a copy and both open dialogs can share the same filter
// strings.
Args Concat(Args head, std::initializer_list<std::string> tail) {
    head.insert(head.end(), tail);
    return head;
}

// One dialog function together with the exact command line expected from either program. Wrapping
// the call in run gives single-path and multi-path dialogs the same result type, so one loop can
// check them all.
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
             // Neither expected argument list contains "ignored", so the comparison also shows
             // that this first parameter does not reach the program.
             std::string path = OpenFileDialog("ignored", nullptr);
             // An empty path becomes an empty list, not a list holding one empty string; otherwise
             // the cancel tests' empty() check would fail for the single-path dialogs.
             return path.empty() ? Args{} : Args{path};
         },
         Concat({"--file-selection", "--title=Choose a model"}, {openFilters[0], openFilters[1]}),
         {"--title", "Choose a model", "--getopenfilename", ".",
          "*.[sS][tT][lL] *.[oO][bB][jJ] *.[pP][lL][yY] *.[fF][bB][xX]|All Supported Models\n*|All Files"}},
        {"open many",
         [] { return OpenFileDialogMulti("ignored", nullptr); },
         Concat({"--file-selection", "--title=Choose models", "--multiple", "--separator=\n"},
                {openFilters[0], openFilters[1]}),
         {"--title", "Choose models", "--multiple", "--separate-output", "--getopenfilename", ".",
          "*.[sS][tT][lL] *.[oO][bB][jJ] *.[pP][lL][yY] *.[fF][bB][xX]|All Supported Models\n*|All Files"}},
        {"save",
         [] {
             std::string path = SaveFileDialog("stl", "part.stl", nullptr);
             return path.empty() ? Args{} : Args{path};
         },
         {"--file-selection", "--title=Save Model", "--save", "--confirm-overwrite", "--filename=part.stl",
          "--file-filter=STL Files (*.stl) | *.[sS][tT][lL]",
          "--file-filter=OBJ Files (*.obj) | *.[oO][bB][jJ]",
          "--file-filter=PLY Files (*.ply) | *.[pP][lL][yY]",
          "--file-filter=FBX Files (*.fbx) | *.[fF][bB][xX]", "--file-filter=All Files | *"},
         {"--title", "Save Model", "--getsavefilename", "part.stl",
          "*.[sS][tT][lL]|STL Files (*.stl)\n*.[oO][bB][jJ]|OBJ Files (*.obj)\n*.[pP][lL][yY]|PLY Files "
          "(*.ply)\n*.[fF][bB][xX]|FBX Files (*.fbx)\n*|All Files"}},
    };
}

class FileDialogs : public fake::ProgramFolder {};

TEST_F(FileDialogs, ZenityGetsTitlesAndFiltersAndItsAnswerIsReturned) {
    // The spaces and quotes must survive, and the line feed that ends the program's output must
    // not become part of the path.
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
    // Narrowing the search path to the folder keeps a zenity installed on the machine from being
    // found, which would hide the fall-back.
    UseOnlyFolderOnPath();
    for (const DialogCall& call : Calls()) {
        SCOPED_TRACE(call.name);
        EXPECT_EQ(call.run(), Args{"/models/x.ply"});
        EXPECT_EQ(ArgsOf("kdialog"), call.kdialogArgs);
    }
}

TEST_F(FileDialogs, OpenManyReturnsEveryChosenFileInOrder) {
    // Answers are split at line feeds only, so "two words.obj" stays one path, and the blank line
    // adds no empty entry: four lines give three files.
    WriteProgram("zenity", "/m/one.stl\n/m/two words.obj\n\n/m/three.fbx\n", 0);
    PutFolderFirstOnPath();
    EXPECT_EQ(OpenFileDialogMulti("", nullptr), (Args{"/m/one.stl", "/m/two words.obj", "/m/three.fbx"}));
}

// Cancel (1) is silent; other exit codes are failures, which only ask a window for attention.
TEST_F(FileDialogs, CancelAndFailureGiveEmptyResultsWithoutLogging) {
    for (int exitCode : {1, 5, 255}) {
        // The fake prints a path even though it exits non-zero, so this also checks that the exit
        // code decides and the printed text is discarded.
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
        // Clearing inside the loop makes the count below apply to a single call: one warning per
        // attempt, not one for the whole run.
        LOG.ClearLogs();
        EXPECT_TRUE(call.run().empty());
        auto logs = LOG.GetLogs();
        // Must be an ASSERT, because the lines below index the first entry and would read past an
        // empty list.
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_EQ(logs[0].level, LogLevel::WARNING);
        EXPECT_NE(logs[0].message.find("[FileDialog]"), std::string::npos);
    }
}

TEST_F(FileDialogs, SavedNameWithoutExtensionGetsTheDefaultOne) {
    // An extension works with or without its leading dot, and one already typed wins over the
    // default. Only the last path component counts: the dot in "/d.v2/part" belongs to the folder,
    // so ".stl" is still added.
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
        // An empty typed name stands for a cancel, so the fake then prints nothing and exits 1
        // instead of 0.
        WriteProgram("zenity", c.typed.empty() ? "" : c.typed + "\n", c.typed.empty() ? 1 : 0);
        EXPECT_EQ(SaveFileDialog(c.extension, "", nullptr), c.expected);
    }
}

// Filters are globs matched by case: each letter must accept both, so "JAW.STL" shows.
TEST(FileDialogPatterns, EveryFilterMatchesEitherCase) {
    const std::vector<std::string> names = {"jaw.stl", "JAW.STL", "Jaw.Stl", "a.OBJ", "b.Ply", "c.fBx"};
    const std::vector<std::string> others = {"jaw.stlx", "jaw.st", "notes.txt"};
    // Leaves out the last entry, whose "*" would match "notes.txt" and defeat the negative checks.
    Args filters(std::begin(kOpenFilterArgs), std::end(kOpenFilterArgs) - 1);
    const std::string prefix = "--file-filter=All Supported Models | ";
    // Skips the label so that its words are not read as globs; splitting the rest at spaces yields
    // one glob per model type.
    std::istringstream patterns(filters[0].substr(prefix.size()));
    std::vector<std::string> globs;
    for (std::string glob; patterns >> glob;) globs.push_back(glob);
    const auto shown = [&](const std::string& name) {
        return std::any_of(globs.begin(), globs.end(), [&](const std::string& glob) {
            // With no flags fnmatch compares case exactly, so "JAW.STL" matches only through the
            // bracket pairs, as in "[sS][tT][lL]".
            return fnmatch(glob.c_str(), name.c_str(), 0) == 0;
        });
    };
    for (const std::string& name : names) EXPECT_TRUE(shown(name)) << name;
    for (const std::string& name : others) EXPECT_FALSE(shown(name)) << name;
}

// GTK exits 1, as a cancel does, when it cannot open a display: the next program is tried.
TEST_F(FileDialogs, ProgramWithoutDisplayGivesWayToTheNext) {
    // The last argument is a shell line the fake runs. Exit code 1 alone looks like a cancel, so
    // the text on stderr is what tells the two apart.
    WriteProgram("zenity", "", 1, "echo 'Gtk-WARNING **: cannot open display: :99' >&2");
    WriteProgram("kdialog", "/m/from_kdialog.stl\n", 0);
    PutFolderFirstOnPath();
    for (const DialogCall& call : Calls()) {
        SCOPED_TRACE(call.name);
        EXPECT_EQ(call.run(), Args{"/m/from_kdialog.stl"});
    }

    // Neither reaches a display: a failure, silent apart from the owner's attention.
    WriteProgram("kdialog", "", 134, "echo 'qt.qpa.xcb: could not connect to display' >&2");
    LOG.ClearLogs();
    for (const DialogCall& call : Calls()) EXPECT_TRUE(call.run().empty()) << call.name;
    EXPECT_TRUE(LOG.GetLogs().empty());
}

// A cancel that also printed an unrelated warning stays a cancel: no second dialog.
TEST_F(FileDialogs, CancelWithWarningsDoesNotTryTheNextProgram) {
    // Same exit code as the display failure above and also some stderr output; only the wording
    // differs, so merely testing for non-empty stderr would break this.
    WriteProgram("zenity", "", 1, "echo 'Gtk-Message: Failed to load module' >&2");
    WriteProgram("kdialog", "/m/never.stl\n", 0);
    PutFolderFirstOnPath();
    EXPECT_EQ(OpenFileDialog("", nullptr), "");
    // The arguments file appears when a fake runs, so its absence shows that kdialog was not
    // started at all.
    EXPECT_FALSE(std::filesystem::exists(ArgsFile("kdialog")));
}

// zenity confirmed "part"; "part.stl" is what would be written, so that is asked about.
TEST_F(FileDialogs, SaveAsksAgainWhenTheExtendedNameExists) {
    const std::string existing = scratch / "part.stl";
    std::ofstream(existing) << "solid keep";
    const std::string typed = scratch / "part";
    // Lets one fake play both dialogs: started with --question it exits with the code appended
    // here, otherwise it goes on to answer as the file chooser.
    const std::string question = "[ \"$1\" = --question ] && exit ";
    struct Case {
        const char* name;
        std::string answer;  // the fake's exit code for the question
        std::string expected;
    } cases[] = {{"replace", "0", existing}, {"decline", "1", ""}, {"question fails", "5", ""}};
    PutFolderFirstOnPath();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteProgram("zenity", typed + "\n", 0, question + c.answer);
        EXPECT_EQ(SaveFileDialog("stl", "", nullptr), c.expected);
        // The recorded arguments are those of the latest run, so seeing the question here means it
        // came after the file chooser.
        EXPECT_EQ(ArgsOf("zenity"),
                  (Args{"--question", "--title=Save Model", "--no-markup",
                        "--text=" + existing + " already exists. Do you want to replace it?"}));
    }
    // No question when the extended name is free or the typed name already had its extension.
    for (const std::string& answer : {scratch / "fresh", existing}) {
        // The fake would decline a question, so an unexpected one would turn the result empty as
        // well as change the recorded arguments.
        WriteProgram("zenity", answer + "\n", 0, question + "1");
        const std::string saved = SaveFileDialog("stl", "", nullptr);
        EXPECT_EQ(saved, answer == existing ? existing : answer + ".stl");
        EXPECT_EQ(ArgsOf("zenity").front(), "--file-selection");
    }
}

// The default name reaches the program as one argument, untouched by any shell.
TEST_F(FileDialogs, DefaultFileNameArrivesIntact) {
    // Were the name to pass through a shell, the $(...) part would create a file called "pwned" in
    // the working folder, which the last check looks for.
    const std::string name = "my \"odd\" 'part' $(touch pwned); `id` *.stl";
    WriteProgram("zenity", "", 1);
    PutFolderFirstOnPath();
    SaveFileDialog("stl", name, nullptr);
    Args args = ArgsOf("zenity");
    EXPECT_NE(std::find(args.begin(), args.end(), "--filename=" + name), args.end());
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

}  // namespace

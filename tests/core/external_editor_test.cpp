// Opening a file in the external editor: the configured program gets the absolute path as
// its one argument, the call does not wait for the editor, and no child is left unreaped.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>

#include "fake_programs.h"
#include "orvCore/logger.h"
#include "orvCore/platform_helpers.h"

namespace {

class ExternalEditor : public fake::ProgramFolder {
protected:
    void SetUp() override {
        fake::ProgramFolder::SetUp();
        const char* editor = std::getenv("ORV_EXTERNAL_EDITOR");
        savedEditor = editor ? std::optional<std::string>(editor) : std::nullopt;
    }
    void TearDown() override {
        if (savedEditor) {
            setenv("ORV_EXTERNAL_EDITOR", savedEditor->c_str(), 1);
        } else {
            unsetenv("ORV_EXTERNAL_EDITOR");
        }
        fake::ProgramFolder::TearDown();
    }
    std::optional<std::string> savedEditor;
};

TEST_F(ExternalEditor, SettingDefaultsToXdgOpen) {
    struct Case {
        const char* value;  // null: unset
        const char* expected;
    } cases[] = {
        {nullptr, "xdg-open"}, {"", "xdg-open"}, {"gedit", "gedit"}, {"/opt/ed it/ed", "/opt/ed it/ed"}};
    for (const Case& c : cases) {
        c.value ? setenv("ORV_EXTERNAL_EDITOR", c.value, 1) : unsetenv("ORV_EXTERNAL_EDITOR");
        EXPECT_EQ(GetExternalEditor(), c.expected);
    }
}

TEST_F(ExternalEditor, EditorGetsTheAbsolutePathAsOneArgumentAndRunsOn) {
    // The editor keeps running after recording its arguments (its output closed, so the test
    // runner does not wait for it either); the call must not wait for it.
    WriteProgram("fake-editor", "", 0, "exec >/dev/null 2>&1; /bin/sleep 3");
    PutFolderFirstOnPath();
    setenv("ORV_EXTERNAL_EDITOR", "fake-editor", 1);
    const std::string relative = "my scripts/it's a \"test\" $(id).lua";

    auto start = std::chrono::steady_clock::now();
    OpenInNotepadPlusPlus(relative);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));

    errno = 0;
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "a child of the launch is left to reap";
    EXPECT_EQ(errno, ECHILD);
    EXPECT_EQ(WaitForArgsOf("fake-editor"),
              std::vector<std::string>{(std::filesystem::current_path() / relative).string()});
}

TEST_F(ExternalEditor, MissingEditorIsLoggedAsAWarning) {
    UseOnlyFolderOnPath();
    setenv("ORV_EXTERNAL_EDITOR", "no-such-editor", 1);
    LOG.ClearLogs();
    OpenInNotepadPlusPlus("/tmp/file.txt");
    auto logs = LOG.GetLogs();
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].level, LogLevel::WARNING);
    EXPECT_NE(logs[0].message.find("[ExternalEditor] could not start 'no-such-editor'"), std::string::npos);
}

}  // namespace

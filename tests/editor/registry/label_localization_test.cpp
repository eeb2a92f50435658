// Label translations: the archive and disk sources, how values become texts, replacement
// between languages, files that must not load and language codes that must not reach a path.
#include "orvEditor/label_localization.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "orvCore/logger.h"
#include "orvCore/virtual_file_system.h"
#include "scratch_folder.h"
#include "tools/archive_writer.h"

namespace {

const std::string kPrefix = "Cannot load label localization: ";

std::string LabelPath(const std::string& code) {
    return "scripts/localization/ui_labels_" + code + ".lua";
}

// A deployed tree: the program runs in bin/, the scripts folder lies one level up and its
// archive holds paths as "../scripts/...".
class LabelLocalizationTest : public ::testing::Test {
protected:
    LabelLocalizationTest()
        : bin((std::filesystem::create_directories(root.path() / "bin"), root.path() / "bin")) {
        LOG.ClearLogs();
    }
    ~LabelLocalizationTest() override {
        g_VFS.UnmountAll();
        g_labelTranslations.clear();
    }

    void MountLabels(const std::string& code, const std::string& source) {
        const std::string archive = root / ("labels_" + code + ".orvdata");
        const std::vector<orv::tools::ArchiveFile> files{
            {"../" + LabelPath(code), std::vector<std::uint8_t>(source.begin(), source.end())}};
        ASSERT_TRUE(orv::tools::WriteFileAtomically(archive, orv::tools::BuildArchive(files)));
        ASSERT_TRUE(g_VFS.Mount(archive));
    }

    // Log lines of this module since the test began, without the logger's value part.
    std::vector<std::string> Reports() const {
        std::vector<std::string> lines;
        for (const auto& entry : LOG.GetLogs()) {
            if (!entry.message.starts_with(kPrefix)) continue;
            EXPECT_EQ(entry.level, LogLevel::INFO);
            lines.push_back(entry.message.substr(0, entry.message.rfind(" | Value: ")));
        }
        return lines;
    }

    orv::test::ScratchFolder root;
    std::filesystem::path bin;
    orv::test::ScopedWorkingDirectory cwd{bin};
};

TEST_F(LabelLocalizationTest, ArchiveFileTranslatesKeysAndValuesAsTexts) {
    EXPECT_EQ(tr_label("Save"), "Save");  // empty table: every key as it is
    MountLabels("de",
                "return { Save = 'Speichern', Count = 5, Ratio = 2.5, Whole = 5.0, On = true,\n"
                "         Nested = { 1 }, [7] = 'sieben', [true] = 'wahr' }");
    LoadLabelTranslations("de");

    struct Case {
        const char* key;
        const char* text;
    };
    for (const Case& c : {Case{"Save", "Speichern"}, Case{"Count", "5"}, Case{"Ratio", "2.5"},
                          Case{"Whole", "5.0"}, Case{"On", ""}, Case{"Nested", ""}, Case{"7", "sieben"},
                          Case{"", "wahr"}, Case{"Missing", "Missing"}})
        EXPECT_EQ(tr_label(c.key), c.text) << c.key;
    EXPECT_EQ(g_labelTranslations.size(), 8u);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(LabelLocalizationTest, SecondLanguageReplacesTheFirstAndAMissingOneEmptiesTheTable) {
    MountLabels("de", "return { Save = 'Speichern', Open = 'Oeffnen' }");
    MountLabels("fr", "return { Save = 'Enregistrer' }");
    LoadLabelTranslations("de");
    LoadLabelTranslations("fr");
    EXPECT_EQ(tr_label("Save"), "Enregistrer");
    EXPECT_EQ(tr_label("Open"), "Open");

    LoadLabelTranslations("xx");
    EXPECT_TRUE(g_labelTranslations.empty());
    EXPECT_EQ(tr_label("Save"), "Save");
    EXPECT_EQ(Reports(), std::vector<std::string>{kPrefix + LabelPath("xx")});
}

TEST_F(LabelLocalizationTest, DiskFallbackReadsTheDeployedScriptsFolder) {
    root.Write(LabelPath("es"), "return { Save = 'Guardar' }");
    root.Write("bin/" + LabelPath("es"), "return { Save = 'wrong folder' }");
    LoadLabelTranslations("es");
    EXPECT_EQ(tr_label("Save"), "Guardar");

    // The archives come first.
    MountLabels("es", "return { Save = 'from the archive' }");
    LoadLabelTranslations("es");
    EXPECT_EQ(tr_label("Save"), "from the archive");
    EXPECT_TRUE(Reports().empty());
}

// Files that run as data or not at all; each leaves the table empty after a good load.
TEST_F(LabelLocalizationTest, FilesThatDoNotGiveATableLeaveItEmpty) {
    struct Case {
        const char* name;
        std::string source;
        bool reported;
    };
    const Case cases[] = {
        {"syntax error", "return { Save = ", true},
        {"run-time error", "error('boom')", true},
        {"library beyond the base", "return { Save = os.getenv('HOME') }", true},
        {"precompiled chunk", std::string("\x1bLuaT\x00\x19\x93\r\n\x1a\n", 12), true},
        {"text instead of a table", "return 'Save'", true},
        {"nothing returned", "local t = { Save = 'x' }", false},
        {"endless loop", "while true do end", true},
    };
    root.Write(LabelPath("ok"), "return { Save = 'ok' }");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadLabelTranslations("ok");
        ASSERT_EQ(tr_label("Save"), "ok");
        LOG.ClearLogs();
        root.Write(LabelPath("bad"), c.source);

        LoadLabelTranslations("bad");
        EXPECT_TRUE(g_labelTranslations.empty());
        const std::vector<std::string> reports = Reports();
        ASSERT_EQ(reports.size(), c.reported ? 1u : 0u);
        if (c.reported) {
            EXPECT_TRUE(reports[0].starts_with(kPrefix + LabelPath("bad") + ": ")) << reports[0];
        }
    }
}

TEST_F(LabelLocalizationTest, LanguageCodeIsCheckedBeforeItBecomesAPath) {
    // What "x/../../secret" would reach if it were used as given.
    std::filesystem::create_directories(root.path() / "scripts/localization/ui_labels_x");
    root.Write("scripts/secret.lua", "return { Save = 'leaked' }");
    root.Write(LabelPath("abcdefghijklmnop"), "return { Save = 'sixteen' }");
    root.Write(LabelPath("pt-BR_1"), "return { Save = 'Salvar' }");

    for (const std::string code :
         {"", "abcdefghijklmnopq", "x/../../secret", "de.lua", "de ", "de\n", "d\xc3\xa9"}) {
        SCOPED_TRACE(code);
        LOG.ClearLogs();
        LoadLabelTranslations(code);
        EXPECT_TRUE(g_labelTranslations.empty());
        const std::vector<std::string> reports = Reports();
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_NE(reports[0].find("refused language code"), std::string::npos) << reports[0];
        EXPECT_EQ(reports[0].find('\n'), std::string::npos);  // one log line, whatever the code holds
    }
    for (const auto& [code, text] :
         {std::pair{"abcdefghijklmnop", "sixteen"}, std::pair{"pt-BR_1", "Salvar"}}) {
        LoadLabelTranslations(code);
        EXPECT_EQ(tr_label("Save"), text) << code;
    }
}

}  // namespace

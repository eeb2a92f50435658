// Test support: a deployed-program tree for graph scripts. bin/ is the working folder,
// scripts lie on disk in ../scripts and in an archive whose keys are "scripts/...".
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "orvCore/virtual_file_system.h"
#include "orvEditor/editor_globals.h"
#include "scratch_folder.h"
#include "tools/archive_writer.h"

namespace orv::test {

// What a call wrote on the standard streams.
struct Streams {
    std::string out;
    std::string err;
};

template <class F>
Streams Capture(F&& call) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    call();
    Streams streams;
    streams.out = testing::internal::GetCapturedStdout();
    streams.err = testing::internal::GetCapturedStderr();
    return streams;
}

class ScriptTree : public ::testing::Test {
protected:
    ScriptTree() : bin((std::filesystem::create_directories(root.path() / "bin"), root.path() / "bin")) {}
    ~ScriptTree() override {
        g_VFS.UnmountAll();
        g_RunningScripts.clear();
    }

    // Writes ../scripts/relative on disk; returns its path as the runner names it.
    std::string Disk(const std::string& relative, const std::string& text) {
        root.Write("scripts/" + relative, text);
        return "../scripts/" + relative;
    }
    // Packs (relative path, text) pairs as ../scripts/... into one more mounted archive.
    void Archive(const std::vector<std::pair<std::string, std::string>>& files) {
        std::vector<orv::tools::ArchiveFile> entries;
        for (const auto& [path, text] : files)
            entries.push_back({"../scripts/" + path, std::vector<std::uint8_t>(text.begin(), text.end())});
        const std::string archive = root / ("scripts" + std::to_string(archives++) + ".orvdata");
        ASSERT_TRUE(orv::tools::WriteFileAtomically(archive, orv::tools::BuildArchive(entries)));
        ASSERT_TRUE(g_VFS.Mount(archive));
    }

    ScratchFolder root;
    std::filesystem::path bin;
    ScopedWorkingDirectory cwd{bin};
    int archives = 0;
};

}  // namespace orv::test

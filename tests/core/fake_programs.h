// Test support for the platform helpers: a fresh temporary folder put first on PATH (or
// alone on it) holding small shell scripts that stand in for zenity, kdialog or an editor.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "scratch_folder.h"

namespace fake {

// Single-quoted for sh, so the script reproduces the text byte for byte.
inline std::string ShellQuote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Splits the NUL-terminated records a fake program wrote.
inline std::vector<std::string> SplitRecords(const std::string& text) {
    std::vector<std::string> records;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\0', start)) != std::string::npos; start = end + 1) {
        records.push_back(text.substr(start, end - start));
    }
    return records;
}

class ProgramFolder : public ::testing::Test {
protected:
    void SetUp() override {
        const char* path = std::getenv("PATH");
        savedPath = path ? path : "";
    }
    void TearDown() override { setenv("PATH", savedPath.c_str(), 1); }

    // Only this folder on PATH: programs not written here are missing.
    void UseOnlyFolderOnPath() { setenv("PATH", folder.c_str(), 1); }
    void PutFolderFirstOnPath() { setenv("PATH", (folder.string() + ":" + savedPath).c_str(), 1); }

    // A program that records its arguments in <name>.args (each NUL-terminated, then
    // "END"), prints output and exits with exitCode; extra runs before the exit.
    std::filesystem::path WriteProgram(const std::string& name, const std::string& output, int exitCode,
                                       const std::string& extra = "") {
        std::filesystem::path program = folder / name;
        std::ofstream script(program);
        script << "#!/bin/sh\n"
               << "printf '%s\\0' \"$@\" END > " << ShellQuote(ArgsFile(name).string()) << "\n"
               << "printf '%s' " << ShellQuote(output) << "\n"
               << extra << "\n"
               << "exit " << exitCode << "\n";
        script.close();
        chmod(program.c_str(), 0755);
        return program;
    }

    std::filesystem::path ArgsFile(const std::string& name) const { return folder / (name + ".args"); }

    // The arguments the program was run with; empty when it never ran.
    std::vector<std::string> ArgsOf(const std::string& name) const {
        std::vector<std::string> records = SplitRecords(ReadFile(ArgsFile(name)));
        if (records.empty() || records.back() != "END") return {};
        records.pop_back();
        return records;
    }

    // For programs left running: waits until their arguments are complete.
    std::vector<std::string> WaitForArgsOf(const std::string& name) const {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            if (auto args = ArgsOf(name); !args.empty()) return args;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return {};
    }

    orv::test::ScratchFolder scratch;
    const std::filesystem::path folder = scratch.path();
    std::string savedPath;
};

}  // namespace fake

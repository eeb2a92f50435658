// Test support: a fresh temporary folder per test that removes itself, and a scoped
// change of the working folder.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace orv::test {

// A folder of its own under the system's temporary folder, created on construction and
// removed with everything in it on destruction (never throws).
class ScratchFolder {
public:
    ScratchFolder() : path_(std::filesystem::temp_directory_path() / UniqueName()) {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);  // a left-over of an earlier run with the same pid
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder itself.
    const std::filesystem::path& path() const { return path_; }

    // The path of name inside the folder, as text.
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

    // Writes bytes to relative (creating its parent folders) and returns the file's path.
    std::string Write(const std::string& relative, std::string_view bytes) const {
        const std::filesystem::path file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) ADD_FAILURE() << "could not write " << file;
        return file.string();
    }

private:
    // Process, test and a counter, so parallel test programs and several folders in one
    // test never share a folder; only letters, digits, '_' and '-' (no dots, no '/').
    static std::string UniqueName() {
        static std::atomic<int> counter{0};
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "orv_" + std::to_string(::getpid()) + "_" +
                           (test ? std::string(test->test_suite_name()) + "_" + test->name() : "none") + "_" +
                           std::to_string(counter++);
        for (char& c : name) {
            const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                               c == '_' || c == '-';
            if (!plain) c = '_';
        }
        return name;
    }

    std::filesystem::path path_;
};

// Makes folder the working folder for the life of the object, then restores the previous one.
class ScopedWorkingDirectory {
public:
    explicit ScopedWorkingDirectory(const std::filesystem::path& folder)
        : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~ScopedWorkingDirectory() {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
    }
    ScopedWorkingDirectory(const ScopedWorkingDirectory&) = delete;
    ScopedWorkingDirectory& operator=(const ScopedWorkingDirectory&) = delete;

private:
    std::filesystem::path previous_;
};

}  // namespace orv::test

// Tests of the logger: composed texts and console streams, the bounded list, the
// 1000-line trim of "_log.cn" (also when the file changes behind its back), the
// streaming form and several threads logging at once.
#include "orvCore/logger.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <string>
#include <thread>
#include <vector>

#include "scratch_folder.h"

namespace fs = std::filesystem;
using TestLogger = Logger<double>;

namespace {

std::vector<std::string> ReadLines(const fs::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// printf "%f" with a buffer sized for the value, as the reference for large values.
std::string PrintfFixed(double value) {
    std::string text(static_cast<std::size_t>(std::snprintf(nullptr, 0, "%f", value)), '\0');
    std::snprintf(text.data(), text.size() + 1, "%f", value);
    return text;
}

// "<streamed|direct> t<thread> r<round> end | Value: <thread>.000000", nothing torn or mixed.
bool IsWhole(const std::string& message) {
    char kind[16] = {};
    int t = -1, r = -1;
    if (std::sscanf(message.c_str(), "%15s t%d r%d", kind, &t, &r) != 3) return false;
    if (std::string(kind) != "streamed" && std::string(kind) != "direct") return false;
    return message == std::string(kind) + " t" + std::to_string(t) + " r" + std::to_string(r) +
                          " end | Value: " + std::to_string(t) + ".000000";
}

void WriteLines(const fs::path& path, int count, const std::string& text = "old") {
    std::ofstream out(path, std::ios::trunc);
    for (int i = 0; i < count; ++i) out << text << i << '\n';
}

// Each test runs in a fresh folder of its own, which is where "_log.cn" goes.
class LoggerTest : public ::testing::Test {
protected:
    orv::test::ScratchFolder scratch;
    const fs::path folder = scratch.path();
    orv::test::ScopedWorkingDirectory workingFolder{folder};
};

struct TextCase {
    const char* name;
    std::function<void(TestLogger&)> log;
    std::int32_t level;
    std::string text;
    std::string prefix;
    bool toStdErr;
};

TEST_F(LoggerTest, ComposesTextAndPicksConsoleStream) {
    const std::vector<TextCase> cases = {
        {"trace", [](TestLogger& l) { l.Trace("t", 0); }, 0, "t | Value: 0.000000", "TRACE: ", false},
        {"string", [](TestLogger& l) { l.String("Hello"); }, 1, "Hello", "STRING: ", true},
        {"debug", [](TestLogger& l) { l.Debug("d", -1.25); }, 2, "d | Value: -1.250000", "DEBUG: ", false},
        {"info", [](TestLogger& l) { l.Info("Loaded", 0); }, 3, "Loaded | Value: 0.000000", "INFO: ", false},
        {"warning", [](TestLogger& l) { l.Warning("w", 1, "src/a.cpp", 12); }, 4,
         "File: src/a.cpp, Line: 12 | Description: w | Value: 1.000000", "WARNING: ", true},
        {"error", [](TestLogger& l) { l.Error("e", 2.5, "b.cpp", 7); }, 5,
         "File: b.cpp, Line: 7 | Description: e | Value: 2.500000", "ERROR: ", true},
        {"critical", [](TestLogger& l) { l.Critical("c", 0); }, 6, "c | Value: 0.000000", "CRITICAL: ", true},
        {"performance", [](TestLogger& l) { l.Performance("p", 0); }, 7, "p | Value: 0.000000",
         "PERFORMANCE: ", false},
        {"network", [](TestLogger& l) { l.Network("n", 0); }, 8, "n | Value: 0.000000", "NETWORK: ", false},
        {"verbose", [](TestLogger& l) { l.Verbose("v", 0); }, 9, "v | Value: 0.000000", "VERBOSE: ", false},
        {"assertion", [](TestLogger& l) { l.Assertion("a", 0); }, 10, "a | Value: 0.000000",
         "ASSERTION: ", true},
        {"input", [](TestLogger& l) { l.Input("i", 0); }, 11, "i | Value: 0.000000", "INPUT: ", false},
        {"clear", [](TestLogger& l) { l.Clear("c", 0); }, 12, "c | Value: 0.000000", "CLEAR: ", false},
        {"destroy", [](TestLogger& l) { l.Destroy("x", 0); }, 13, "x | Value: 0.000000", "DESTROY: ", false},
        {"tag", [](TestLogger& l) { l.Log(TestLogger::INFO, "m", 0, "[VFS]", nullptr, -1); }, 3,
         "m | [VFS] | Value: 0.000000", "INFO: ", false},
        {"level 14", [](TestLogger& l) { l.Log(static_cast<LogLevel>(14), "u", 0, "", nullptr, -1); }, 14,
         "u | Value: 0.000000", "UNKNOWN LEVEL: ", false},
        {"level -1", [](TestLogger& l) { l.Log(static_cast<LogLevel>(-1), "u", 0, "", nullptr, -1); }, -1,
         "u | Value: 0.000000", "UNKNOWN LEVEL: ", false},
        // Far larger than any fixed buffer would hold.
        {"huge value", [](TestLogger& l) { l.Info("h", 1e300); }, 3, "h | Value: " + PrintfFixed(1e300),
         "INFO: ", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove("_log.cn");
        TestLogger logger;
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        c.log(logger);
        const std::string out = ::testing::internal::GetCapturedStdout();
        const std::string err = ::testing::internal::GetCapturedStderr();

        const std::string line = c.prefix + c.text + "\n";
        EXPECT_EQ(c.toStdErr ? err : out, line);
        EXPECT_EQ(c.toStdErr ? out : err, "");
        const auto logs = logger.GetLogs();
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_EQ(logs[0].level, c.level);
        EXPECT_EQ(logs[0].message, c.text);
        EXPECT_EQ(ReadLines("_log.cn"), std::vector<std::string>{c.text});
    }
}

TEST_F(LoggerTest, ListKeepsNewest500AndClearLeavesFile) {
    TestLogger logger;
    for (int i = 1; i <= 501; ++i) logger.String("m" + std::to_string(i));
    auto logs = logger.GetLogs();
    ASSERT_EQ(logs.size(), 500u);
    EXPECT_EQ(logs.front().message, "m2");
    EXPECT_EQ(logs.back().message, "m501");

    // The in-place read's change count moves at the bound too, where the size stays 500.
    auto changes = [&] {
        std::uint64_t seen = 0;
        logger.ReadLogs([&](const auto&, std::uint64_t count) { seen = count; });
        return seen;
    };
    const std::uint64_t full = changes();
    logger.String("m502");
    EXPECT_NE(changes(), full);

    const std::uint64_t beforeClear = changes();
    logger.ClearLogs();
    EXPECT_TRUE(logger.GetLogs().empty());
    EXPECT_NE(changes(), beforeClear);
    EXPECT_EQ(ReadLines("_log.cn").size(), 502u);
}

TEST_F(LoggerTest, FileIsEmptiedOnlyPast1000Lines) {
    WriteLines("_log.cn", 999);  // lines of an earlier run are counted too
    TestLogger logger;
    logger.String("line 1000");
    EXPECT_EQ(ReadLines("_log.cn").size(), 1000u);
    logger.String("line 1001");
    EXPECT_TRUE(ReadLines("_log.cn").empty());
    logger.String("first");
    EXPECT_EQ(ReadLines("_log.cn"), std::vector<std::string>{"first"});
}

TEST_F(LoggerTest, LineFeedsInsideMessagesCount) {
    WriteLines("_log.cn", 997);
    TestLogger logger;
    logger.String("a\nb");  // two line feeds: 999
    logger.String("c");     // 1000
    EXPECT_EQ(ReadLines("_log.cn").size(), 1000u);
    logger.String("d\ne");  // 1002
    EXPECT_TRUE(ReadLines("_log.cn").empty());
}

// The logger keeps a line count between messages; each case changes the file (or
// the working folder) behind its back after `before` messages, waits out the logger's
// check interval, then logs `after` more and expects the lines the real file then holds.
struct ChangeCase {
    const char* name;
    int before;
    std::function<void(const fs::path& folder)> change;
    int after;
    std::size_t expectedLines;
};

TEST_F(LoggerTest, FileChangedBehindItsBackIsTrimmedCorrectly) {
    const std::vector<ChangeCase> cases = {
        // A stale count of 990 + 11 would trim a file that holds only 11 lines.
        {"truncated", 990, [](const fs::path&) { fs::resize_file("_log.cn", 0); }, 11, 11},
        {"appended by another", 10,
         [](const fs::path&) { std::ofstream("_log.cn", std::ios::app) << std::string(990, '\n'); }, 1, 0},
        {"replaced", 5,
         [](const fs::path&) {
             WriteLines("replacement", 1000);
             fs::rename("replacement", "_log.cn");
         },
         1, 0},
        {"removed", 995, [](const fs::path&) { fs::remove("_log.cn"); }, 6, 6},
        // The same size, fewer lines; the later time is what a rewrite moments later gives.
        {"rewritten in place at the same size", 990,
         [](const fs::path&) {
             const auto size = static_cast<std::size_t>(fs::file_size("_log.cn"));
             std::fstream("_log.cn", std::ios::in | std::ios::out) << std::string(size - 1, 'x') << '\n';
             fs::last_write_time("_log.cn", fs::last_write_time("_log.cn") + std::chrono::seconds(2));
         },
         11, 12},
        {"working folder changed", 995,
         [](const fs::path& folder) {
             fs::create_directories(folder / "other");
             fs::current_path(folder / "other");
             WriteLines("_log.cn", 1000);
         },
         1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::current_path(folder);
        fs::remove_all(folder / "other");
        fs::remove("_log.cn");
        TestLogger logger;
        for (int i = 0; i < c.before; ++i) logger.String("before");
        c.change(folder);
        std::this_thread::sleep_for(TestLogger::kLogFileCheckInterval + std::chrono::milliseconds(20));
        for (int i = 0; i < c.after; ++i) logger.String("after");
        EXPECT_EQ(ReadLines("_log.cn").size(), c.expectedLines);
    }
    // The first folder's file was left alone when the working folder moved on.
    EXPECT_EQ(ReadLines(folder / "_log.cn").size(), 995u);
}

// A folder cannot be opened as a file; a FIFO could, but would block every message.
TEST_F(LoggerTest, UnopenableFileIsReportedAndEntryKept) {
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"folder", [] { fs::create_directory("_log.cn"); }},
        {"fifo", [] { ASSERT_EQ(::mkfifo("_log.cn", 0600), 0); }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        make();
        TestLogger logger;
        ::testing::internal::CaptureStdout();
        logger.Info("kept", 0);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(),
                  "INFO: kept | Value: 0.000000\nFailed to open log file for writing.\n");
        ASSERT_EQ(logger.GetLogs().size(), 1u);

        fs::remove("_log.cn");  // writable again: the next message gets through
        logger.Info("later", 0);
        EXPECT_EQ(ReadLines("_log.cn"), std::vector<std::string>{"later | Value: 0.000000"});
        fs::remove("_log.cn");
    }
}

TEST_F(LoggerTest, StreamJoinsInsertionsUntilFlush) {
    TestLogger logger;
    logger.Flush(0);  // nothing streamed: nothing logged
    EXPECT_TRUE(logger.GetLogs().empty());

    logger.Stream(TestLogger::INFO) << "Set " << std::string("speed") << " to " << 2.5f;
    logger.Flush(0);
    logger << "no level given";  // keeps the level last selected
    logger.Flush(1);
    logger.Stream(TestLogger::DEBUG) << std::hex << 255 << std::endl;  // endl flushes, hex applies
    logger.Stream(TestLogger::WARNING) << "no source";
    logger.Flush(0);
    logger.Flush(0);

    const auto logs = logger.GetLogs();
    ASSERT_EQ(logs.size(), 4u);
    EXPECT_EQ(logs[0].level, TestLogger::INFO);
    EXPECT_EQ(logs[0].message, "Set speed to 2.5 | Value: 0.000000");
    EXPECT_EQ(logs[1].level, TestLogger::INFO);
    EXPECT_EQ(logs[1].message, "no level given | Value: 1.000000");
    EXPECT_EQ(logs[2].level, TestLogger::DEBUG);
    EXPECT_EQ(logs[2].message, "ff | Value: 0.000000");
    EXPECT_EQ(logs[3].level, TestLogger::WARNING);
    EXPECT_EQ(logs[3].message.rfind("File: ", 0), 0u);
    EXPECT_NE(logs[3].message.find(" | Description: no source | Value: 0.000000"), std::string::npos);
}

TEST_F(LoggerTest, PendingStreamsAreLoggedOnceAtDestruction) {
    {
        TestLogger logger;
        logger.Stream(TestLogger::INFO) << "main pending";
        std::thread([&logger] { logger.Stream(TestLogger::ERROR) << "worker pending"; }).join();
    }
    auto lines = ReadLines("_log.cn");
    std::sort(lines.begin(), lines.end());
    const std::vector<std::string> expected = {
        "File: (unknown), Line: -1 | Description: worker pending | Value: 0.000000",
        "main pending | Value: 0.000000"};
    EXPECT_EQ(lines, expected);
}

// Workers stream in pieces while others log whole messages and a reader copies the
// list and reads it in place: every entry and every file line must come out whole, at
// its thread's level.
TEST_F(LoggerTest, ThreadsLoggingAtOnceNeverMix) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 60;  // 480 entries: within the list's bound
    TestLogger logger;
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};

    std::thread reader([&] {
        while (!done) {
            for (const auto& entry : logger.GetLogs())
                if (!IsWhole(entry.message)) ++torn;
            logger.ReadLogs([&](const auto& logs, std::uint64_t) {  // the in-place read holds the same lock
                for (const auto& entry : logs)
                    if (!IsWhole(entry.message)) ++torn;
            });
        }
    });
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([&logger, t] {
            const auto level = t % 2 ? TestLogger::INFO : TestLogger::CRITICAL;
            for (int r = 0; r < kRounds; ++r) {
                logger.Stream(level) << "streamed t" << t;
                std::this_thread::yield();
                logger << " r" << r << " end";
                logger.Flush(t);
                logger.Verbose("direct t" + std::to_string(t) + " r" + std::to_string(r) + " end", t);
            }
        });
    }
    for (auto& worker : workers) worker.join();
    done = true;
    reader.join();

    EXPECT_EQ(torn, 0);
    const auto logs = logger.GetLogs();
    ASSERT_EQ(logs.size(), 2u * kThreads * kRounds);
    for (const auto& entry : logs) {
        ASSERT_TRUE(IsWhole(entry.message)) << entry.message;
        const int t = entry.message[entry.message.find(" t") + 2] - '0';
        const bool streamed = entry.message.rfind("streamed", 0) == 0;
        const auto expected = !streamed ? TestLogger::VERBOSE
                              : t % 2   ? TestLogger::INFO
                                        : TestLogger::CRITICAL;
        EXPECT_EQ(entry.level, expected) << entry.message;
    }
    const auto lines = ReadLines("_log.cn");
    ASSERT_EQ(lines.size(), 2u * kThreads * kRounds);
    for (const auto& line : lines) EXPECT_TRUE(IsWhole(line)) << line;
}

}  // namespace

// The levelled logger (see logger.h). One mutex serialises the list, the streamed
// text and the log file, since resource workers log beside the UI thread.
#include "orvCore/logger.h"

#include <cstdio>
#include <fstream>
#include <iostream>

#include "orvCore/number_text.h"

namespace {

constexpr const char* kLogFileName = "_log.cn";
constexpr std::size_t kMaxLogFileLines = 1000;

struct LevelInfo {
    const char* prefix;
    bool toStdErr;
};

LevelInfo InfoOf(std::int32_t level) {
    static const LevelInfo kLevels[] = {
        {"TRACE: ", false},       {"STRING: ", true},    {"DEBUG: ", false},   {"INFO: ", false},
        {"WARNING: ", true},      {"ERROR: ", true},     {"CRITICAL: ", true}, {"PERFORMANCE: ", false},
        {"NETWORK: ", false},     {"VERBOSE: ", false},  {"ASSERTION: ", true}, {"INPUT: ", false},
        {"CLEAR: ", false},       {"DESTROY: ", false},
    };
    if (level < 0 || level > 13) return {"UNKNOWN LEVEL: ", false};
    return kLevels[level];
}

}  // namespace

template <typename T>
struct Logger<T>::LogFileState {};

template <typename T>
Logger<T>::Logger() : fileState(nullptr) {
    for (std::int32_t level = TRACE; level <= DESTROY; ++level) levelEnabled[static_cast<LogLevel>(level)] = false;
}

template <typename T>
Logger<T>::~Logger() {
    if (!stream.str().empty()) Flush(0);
}

template <typename T>
void Logger<T>::Log(LogLevel level, const std::string& message, T value, const std::string& tag,
                    const char* file, int line) {
    std::string text;
    if (level == WARNING || level == ERROR) {
        text = "File: " + std::string(file ? file : "(unknown)") + ", Line: " + std::to_string(line) +
               " | Description: " + message;
    } else {
        text = message;
    }
    if (!tag.empty()) text += " | " + tag;
    if (level != STRING) text += " | Value: " + orv::FormatFixed(static_cast<double>(value), 6);

    std::lock_guard<std::recursive_mutex> lock(mutex);
    logs.push_back(LogEntry{level, text, value});
    while (logs.size() > maxEntries) logs.pop_front();

    const LevelInfo info = InfoOf(level);
    std::ostream& console = info.toStdErr ? std::cerr : std::cout;
    console << info.prefix << text << std::endl;

    AppendToLogFile(text);
    CheckLogFileSize();
}

template <typename T>
void Logger<T>::AppendToLogFile(const std::string& text) {
    std::ofstream file(kLogFileName, std::ios::app);
    if (!file.is_open()) {
        std::cout << "Failed to open log file for writing." << std::endl;
        return;
    }
    file << text << '\n';
}

template <typename T>
void Logger<T>::CheckLogFileSize() {
    std::ifstream in(kLogFileName, std::ios::binary);
    if (!in.is_open()) return;
    std::size_t lines = 0;
    char buffer[64 * 1024];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        for (std::streamsize i = 0; i < in.gcount(); ++i) lines += buffer[i] == '\n';
    }
    in.close();
    if (lines > kMaxLogFileLines) std::ofstream(kLogFileName, std::ios::trunc);
}

template <typename T>
Logger<T>& Logger<T>::Stream(LogLevel level) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    streamLevel = level;
    stream.str(std::string());
    stream.clear();
    return *this;
}

template <typename T>
std::ostringstream& Logger<T>::StreamBuffer() {
    return stream;
}

template <typename T>
Logger<T>& Logger<T>::operator<<(std::ostream& (*manipulator)(std::ostream&)) {
    if (manipulator == static_cast<std::ostream& (*)(std::ostream&)>(std::endl)) {
        Flush(0);
    } else {
        manipulator(stream);
    }
    return *this;
}

template <typename T>
void Logger<T>::Flush(T value) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    const std::string text = stream.str();
    if (!text.empty()) Log(streamLevel, text, value, "", nullptr, -1);
    stream.str(std::string());
    stream.clear();
}

template <typename T>
void Logger<T>::enableLevel(LogLevel level) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    levelEnabled[level] = true;
}

template <typename T>
void Logger<T>::disableLevel(LogLevel level) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    levelEnabled[level] = false;
}

template <typename T>
void Logger<T>::ClearLogs() {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    logs.clear();
}

template <typename T>
std::deque<typename Logger<T>::LogEntry> Logger<T>::GetLogs() const {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    return logs;
}

#define ORV_LEVEL_FUNCTION(Name, Level) \
    template <typename T>               \
    void Logger<T>::Name(const std::string& message, T value) { Log(Level, message, value, "", nullptr, -1); }
ORV_LEVEL_FUNCTION(Trace, TRACE)
ORV_LEVEL_FUNCTION(Debug, DEBUG)
ORV_LEVEL_FUNCTION(Info, INFO)
ORV_LEVEL_FUNCTION(Critical, CRITICAL)
ORV_LEVEL_FUNCTION(Performance, PERFORMANCE)
ORV_LEVEL_FUNCTION(Network, NETWORK)
ORV_LEVEL_FUNCTION(Verbose, VERBOSE)
ORV_LEVEL_FUNCTION(Assertion, ASSERTION)
ORV_LEVEL_FUNCTION(Input, INPUT)
ORV_LEVEL_FUNCTION(Clear, CLEAR)
ORV_LEVEL_FUNCTION(Destroy, DESTROY)
#undef ORV_LEVEL_FUNCTION

template <typename T>
void Logger<T>::String(const std::string& message) {
    Log(STRING, message, 0, "", nullptr, -1);
}

template <typename T>
void Logger<T>::Warning(const std::string& message, T value, const char* file, int line) {
    Log(WARNING, message, value, "", file, line);
}

template <typename T>
void Logger<T>::Error(const std::string& message, T value, const char* file, int line) {
    Log(ERROR, message, value, "", file, line);
}

template class Logger<double>;

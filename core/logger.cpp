// The levelled logger (see logger.h). One mutex serialises the list, the console
// lines and the log file, since resource workers log beside the UI thread.
#include "orvCore/logger.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <ctime>
#include <iostream>
#include <locale>
#include <thread>
#include <unordered_map>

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
        {"TRACE: ", false},   {"STRING: ", true},   {"DEBUG: ", false},    {"INFO: ", false},
        {"WARNING: ", true},  {"ERROR: ", true},    {"CRITICAL: ", true},  {"PERFORMANCE: ", false},
        {"NETWORK: ", false}, {"VERBOSE: ", false}, {"ASSERTION: ", true}, {"INPUT: ", false},
        {"CLEAR: ", false},   {"DESTROY: ", false},
    };
    if (level < 0 || level > 13) return {"UNKNOWN LEVEL: ", false};
    return kLevels[level];
}

std::size_t CountLineFeeds(const char* data, std::size_t size) {
    return static_cast<std::size_t>(std::count(data, data + size, '\n'));
}

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

template <typename T>
struct Logger<T>::ThreadStreams {
    struct Buffer {
        Buffer() { text.imbue(std::locale::classic()); }  // numbers print as in the C locale
        LogLevel level = Logger<T>::DEBUG;
        std::ostringstream text;
    };
    std::unordered_map<std::thread::id, Buffer> byThread;
};

// "_log.cn" held open between messages, its line count kept as we append. Whether the
// path still names the file we hold, at the size and time we last saw, is checked at most
// once per kLogFileCheckInterval on a coarse monotonic clock: a stat per message would
// cost more than the message itself. So a file truncated, replaced, rewritten or appended
// to by someone else, or left behind by a change of the working folder, is recounted (or
// reopened) within that interval.
template <typename T>
struct Logger<T>::LogFile {
    int fd = -1;
    bool countable = false;  // opened readable, so its lines can be counted
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};  // as seen when last counted
    std::size_t lines = 0;
    std::int64_t nextCheck = 0;  // coarse monotonic nanoseconds

    ~LogFile() { Close(); }

    void Close() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }

    // Whether the interval has passed since the last check, which it then starts anew. The
    // coarse clock is read without a system call.
    bool CheckDue() {
        timespec clock{};
        ::clock_gettime(CLOCK_MONOTONIC_COARSE, &clock);
        const std::int64_t now = std::int64_t{clock.tv_sec} * 1000000000 + clock.tv_nsec;
        if (now < nextCheck) return false;
        nextCheck = now + std::chrono::nanoseconds(kLogFileCheckInterval).count();
        return true;
    }

    // True when the file is open; its line count is trusted until the next check is due.
    bool Prepare() {
        if (fd < 0) return Reopen();
        if (!CheckDue()) return true;
        struct stat onDisk;
        const bool same =
            ::stat(kLogFileName, &onDisk) == 0 && onDisk.st_dev == device && onDisk.st_ino == inode;
        if (!same) return Reopen();
        if (onDisk.st_size != size || onDisk.st_mtim.tv_sec != modified.tv_sec ||
            onDisk.st_mtim.tv_nsec != modified.tv_nsec)
            Recount();
        return true;
    }

    // Only a regular file is used, opened without blocking: a FIFO of that name would
    // otherwise hang every message.
    static int OpenRegular(int access) {
        const int opened = ::open(kLogFileName, access | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
        if (opened < 0) return -1;
        struct stat info;
        if (::fstat(opened, &info) != 0 || !S_ISREG(info.st_mode)) {
            ::close(opened);
            errno = EINVAL;
            return -1;
        }
        return opened;
    }

    bool Reopen() {
        Close();
        countable = true;
        fd = OpenRegular(O_RDWR);
        if (fd < 0 && errno != EINVAL) {
            countable = false;
            fd = OpenRegular(O_WRONLY);
        }
        if (fd < 0) return false;
        struct stat opened;
        if (::fstat(fd, &opened) != 0) {
            Close();
            return false;
        }
        device = opened.st_dev;
        inode = opened.st_ino;
        Recount();
        return true;
    }

    // The time is taken before reading, so a change made while we read shows at the next check.
    void Recount() {
        lines = 0;
        size = 0;
        struct stat now;
        if (::fstat(fd, &now) == 0) modified = now.st_mtim;
        if (!countable) return;
        char buffer[64 * 1024];
        for (;;) {
            const ssize_t got = ::pread(fd, buffer, sizeof buffer, size);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            lines += CountLineFeeds(buffer, static_cast<std::size_t>(got));
            size += got;
        }
    }

    void Append(const char* data, std::size_t length) {
        if (!WriteAll(fd, data, length)) {
            Recount();  // a failed or short write leaves the size unknown
            return;
        }
        size += static_cast<off_t>(length);
        lines += CountLineFeeds(data, length);
    }

    void TrimPastLimit() {
        if (!countable || lines <= kMaxLogFileLines) return;
        if (::ftruncate(fd, 0) != 0) return;
        size = 0;
        lines = 0;
    }
};

template <typename T>
Logger<T>::Logger() : streams(std::make_unique<ThreadStreams>()), logFile(std::make_unique<LogFile>()) {
    for (std::int32_t level = TRACE; level <= DESTROY; ++level)
        levelEnabled[static_cast<LogLevel>(level)] = false;
}

template <typename T>
Logger<T>::~Logger() {
    std::lock_guard<std::mutex> lock(mutex);
    for (auto& [thread, buffer] : streams->byThread) {
        const std::string text = buffer.text.str();
        if (!text.empty()) Record(buffer.level, text, 0, "", nullptr, -1);
    }
}

template <typename T>
void Logger<T>::AppendText(std::string& out, LogLevel level, std::string_view message, T value,
                           std::string_view tag, const char* file, int line) {
    if (level == WARNING || level == ERROR) {
        out.append("File: ").append(file ? file : "(unknown)").append(", Line: ");
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, line).ptr;
        out.append(digits, end).append(" | Description: ");
    }
    out.append(message);
    if (!tag.empty()) out.append(" | ").append(tag);
    if (level != STRING) out.append(" | Value: ").append(orv::FormatFixed(static_cast<double>(value), 6));
}

template <typename T>
void Logger<T>::Log(LogLevel level, const std::string& message, T value, const std::string& tag,
                    const char* file, int line) {
    std::lock_guard<std::mutex> lock(mutex);
    Record(level, message, value, tag, file, line);
}

// The line is composed once, into a buffer kept between messages, and the list's oldest
// entry gives its storage to the newest: a steady stream of messages allocates nothing.
template <typename T>
void Logger<T>::Record(LogLevel level, std::string_view message, T value, std::string_view tag,
                       const char* file, int line) {
    const LevelInfo info = InfoOf(level);
    const std::size_t prefixLength = std::char_traits<char>::length(info.prefix);
    lineBuffer.assign(info.prefix, prefixLength);
    AppendText(lineBuffer, level, message, value, tag, file, line);
    const std::string_view text = std::string_view(lineBuffer).substr(prefixLength);

    std::string stored;
    if (!logs.empty() && logs.size() >= maxEntries) {
        stored = std::move(logs.front().message);
        logs.pop_front();
    }
    stored.assign(text);
    logs.push_back(LogEntry{level, std::move(stored), value});
    while (logs.size() > maxEntries) logs.pop_front();
    ++logChanges;

    lineBuffer.push_back('\n');
    std::ostream& console = info.toStdErr ? std::cerr : std::cout;
    console.write(lineBuffer.data(), static_cast<std::streamsize>(lineBuffer.size()));
    console.flush();

    if (!logFile->Prepare()) {
        std::cout << "Failed to open log file for writing." << std::endl;
        return;
    }
    logFile->Append(lineBuffer.data() + prefixLength, lineBuffer.size() - prefixLength);
    CheckLogFileSize();
}

template <typename T>
void Logger<T>::CheckLogFileSize() {
    logFile->TrimPastLimit();
}

template <typename T>
Logger<T>& Logger<T>::Stream(LogLevel level) {
    std::lock_guard<std::mutex> lock(mutex);
    streamLevel = level;
    auto& buffer = streams->byThread[std::this_thread::get_id()];
    buffer.level = level;
    buffer.text.str(std::string());
    buffer.text.clear();
    return *this;
}

// Only the owning thread writes into its buffer, so the insertion itself may run
// outside the lock; finding (or creating) the buffer may not.
template <typename T>
std::ostringstream& Logger<T>::StreamBuffer() {
    std::lock_guard<std::mutex> lock(mutex);
    auto [it, created] = streams->byThread.try_emplace(std::this_thread::get_id());
    if (created) it->second.level = streamLevel;
    return it->second.text;
}

template <typename T>
Logger<T>& Logger<T>::operator<<(std::ostream& (*manipulator)(std::ostream&)) {
    if (manipulator == static_cast<std::ostream& (*)(std::ostream&)>(std::endl)) {
        Flush(0);
    } else {
        manipulator(StreamBuffer());
    }
    return *this;
}

template <typename T>
void Logger<T>::Flush(T value) {
    std::lock_guard<std::mutex> lock(mutex);
    auto it = streams->byThread.find(std::this_thread::get_id());
    if (it == streams->byThread.end()) return;
    const LogLevel level = it->second.level;
    const std::string text = it->second.text.str();
    streams->byThread.erase(it);
    if (!text.empty()) Record(level, text, value, "", nullptr, -1);
}

template <typename T>
void Logger<T>::enableLevel(LogLevel level) {
    std::lock_guard<std::mutex> lock(mutex);
    levelEnabled[level] = true;
}

template <typename T>
void Logger<T>::disableLevel(LogLevel level) {
    std::lock_guard<std::mutex> lock(mutex);
    levelEnabled[level] = false;
}

template <typename T>
void Logger<T>::ClearLogs() {
    std::lock_guard<std::mutex> lock(mutex);
    logs.clear();
    ++logChanges;
}

template <typename T>
std::deque<typename Logger<T>::LogEntry> Logger<T>::GetLogs() const {
    std::lock_guard<std::mutex> lock(mutex);
    return logs;
}

#define ORV_LEVEL_FUNCTION(Name, Level)                         \
    template <typename T>                                       \
    void Logger<T>::Name(const std::string& message, T value) { \
        Log(Level, message, value, "", nullptr, -1);            \
    }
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

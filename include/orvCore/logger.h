// The levelled logger: every message is kept in a bounded in-memory list, printed
// on a console stream with its level prefix and appended to "_log.cn".
// Thread-safe: the UI thread and the resource workers log at the same time.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>

template <typename T>
class Logger {
public:
    enum LogLevel : std::int32_t {
        TRACE = 0,
        STRING = 1,
        DEBUG = 2,
        INFO = 3,
        WARNING = 4,
        ERROR = 5,
        CRITICAL = 6,
        PERFORMANCE = 7,
        NETWORK = 8,
        VERBOSE = 9,
        ASSERTION = 10,
        INPUT = 11,
        CLEAR = 12,
        DESTROY = 13,
    };

    // A log file truncated, replaced or rewritten by someone else, or a change of the working
    // folder, is noticed at most this long after it happened; until then lines may still go
    // to the old file and its line count.
    static constexpr std::chrono::milliseconds kLogFileCheckInterval{50};

    struct LogEntry {
        LogLevel level;
        std::string message;  // composed text, without prefix or line end
        T value;
    };

    // All fourteen level flags false, stream level DEBUG, empty list.
    Logger();
    // Logs the streamed text still pending on any thread, once.
    ~Logger();
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    // One function per level, each a Log with an empty tag; String carries no value part,
    // Warning and Error carry the caller's source file and line before the message.
    void Trace(const std::string& message, T value);
    void String(const std::string& message);
    void Debug(const std::string& message, T value);
    void Info(const std::string& message, T value);
    void Warning(const std::string& message, T value, const char* file, int line);
    void Error(const std::string& message, T value, const char* file, int line);
    void Critical(const std::string& message, T value);
    void Performance(const std::string& message, T value);
    void Network(const std::string& message, T value);
    void Verbose(const std::string& message, T value);
    void Assertion(const std::string& message, T value);
    void Input(const std::string& message, T value);
    void Clear(const std::string& message, T value);
    void Destroy(const std::string& message, T value);

    // Records, prints and appends one message; file may be null.
    void Log(LogLevel level, const std::string& message, T value, const std::string& tag, const char* file,
             int line);

    // Streaming form: Stream(level) << a << b; then Flush(value) or << std::endl.
    // Each thread streams into its own buffer, so sequences of two threads never mix.
    // Stream selects the calling thread's level and empties its buffer.
    Logger& Stream(LogLevel level);
    template <typename V>
    Logger& operator<<(const V& value) {
        StreamBuffer() << value;
        return *this;
    }
    // std::endl performs Flush(0); any other manipulator applies to the thread's buffer.
    Logger& operator<<(std::ostream& (*manipulator)(std::ostream&));
    // Logs the calling thread's streamed text (nothing when empty), then empties it.
    void Flush(T value);

    // Level flags: recorded only; every level is logged whatever its flag.
    void enableLevel(LogLevel level);
    void disableLevel(LogLevel level);

    // Empties the in-memory list; the log file is left alone.
    void ClearLogs();
    // A consistent copy of the in-memory list, oldest first.
    std::deque<LogEntry> GetLogs() const;
    // Calls read with the in-memory list, oldest first, and its change count (a number that
    // differs whenever the list changed), under the logger's lock and without copying the
    // list; read must not log (the lock is not recursive).
    template <typename F>
    void ReadLogs(F&& read) const {
        std::lock_guard<std::mutex> lock(mutex);
        read(static_cast<const std::deque<LogEntry>&>(logs), logChanges);
    }

private:
    struct ThreadStreams;
    struct LogFile;

    std::ostringstream& StreamBuffer();
    // Appends the line text of a message: source part, tag and value part as its level wants.
    static void AppendText(std::string& out, LogLevel level, std::string_view message, T value,
                           std::string_view tag, const char* file, int line);
    // Composes, records, prints and appends one message; the caller holds mutex.
    void Record(LogLevel level, std::string_view message, T value, std::string_view tag, const char* file,
                int line);
    void CheckLogFileSize();

    LogLevel streamLevel = DEBUG;  // the level last selected by Stream, on any thread
    std::deque<LogEntry> logs;
    std::uint64_t logChanges = 0;            // counts every change to logs
    std::unique_ptr<ThreadStreams> streams;  // per-thread streamed text
    std::uint64_t maxEntries = 500;
    std::map<LogLevel, bool> levelEnabled;

    mutable std::mutex mutex;  // guards everything above, the log file and the line buffer
    std::unique_ptr<LogFile> logFile;
    std::string lineBuffer;  // the console line being written, kept to reuse its storage
};

extern template class Logger<double>;

using LogLevel = Logger<double>::LogLevel;

extern Logger<double> LOG;

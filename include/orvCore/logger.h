// The levelled logger: every message is kept in a bounded in-memory list, printed
// on a console stream with its level prefix and appended to "_log.cn".
// Thread-safe: the UI thread and the resource workers log at the same time.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <sstream>
#include <string>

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

    struct LogEntry {
        LogLevel level;
        std::string message;  // composed text, without prefix or line end
        T value;
    };

    Logger();
    ~Logger();
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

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
    void Log(LogLevel level, const std::string& message, T value, const std::string& tag,
             const char* file, int line);

    // Streaming form: Stream(level) << a << b; then Flush(value) or << std::endl.
    // Text streamed by one thread is kept apart from other threads' until flushed.
    Logger& Stream(LogLevel level);
    template <typename V>
    Logger& operator<<(const V& value) {
        StreamBuffer() << value;
        return *this;
    }
    Logger& operator<<(std::ostream& (*manipulator)(std::ostream&));
    void Flush(T value);

    void enableLevel(LogLevel level);
    void disableLevel(LogLevel level);

    void ClearLogs();
    // A consistent copy of the in-memory list, oldest first.
    std::deque<LogEntry> GetLogs() const;

private:
    std::ostringstream& StreamBuffer();
    void CheckLogFileSize();
    void AppendToLogFile(const std::string& text);

    LogLevel streamLevel = DEBUG;
    std::deque<LogEntry> logs;
    std::ostringstream stream;  // the loading thread's streamed text
    std::uint64_t maxEntries = 500;
    std::map<LogLevel, bool> levelEnabled;

    mutable std::recursive_mutex mutex;
    struct LogFileState;
    LogFileState* fileState;
};

extern template class Logger<double>;

using LogLevel = Logger<double>::LogLevel;

extern Logger<double> LOG;

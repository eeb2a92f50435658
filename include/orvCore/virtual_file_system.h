// The virtual file system: read-only access to files packed in ".orvdata" archives,
// searched in mount order. Thread-safe: the UI thread and resource workers read at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class VirtualFileSystem {
public:
    VirtualFileSystem();
    // Unmounts every archive, then closes the request log.
    ~VirtualFileSystem();
    VirtualFileSystem(const VirtualFileSystem&) = delete;
    VirtualFileSystem& operator=(const VirtualFileSystem&) = delete;

    // Opens and indexes one archive and appends it to the search order; false (with an
    // "ERROR: ..." line on standard error) when it cannot be read, leaving nothing mounted.
    bool Mount(const std::string& archivePath);

    // Replaces out with the bytes of the first mounted archive holding the path. False when
    // no archive holds it (out untouched) or when that archive's data cannot be read.
    bool ReadFile(const std::string& path, std::vector<std::uint8_t>& out);

    // The file's bytes as an in-memory stream owned by the caller; null (with a warning on
    // standard error) when the file is missing, unreadable or empty.
    std::unique_ptr<std::istream> OpenFileStream(const std::string& path);

    // The key form of a path: lexically normalised, '/' and '\' both separators, written
    // with '/', leading "../" and "./" runs removed ("..\\a\\b" -> "a/b"). Case is kept.
    static std::string NormalizePath(const std::string& path);

    // Every stored key beginning with prefix (a plain byte comparison), archives in mount
    // order and each archive's keys in its table's order (a key stored twice in one
    // archive where it first lies); a key held by two archives appears twice.
    std::vector<std::string> ListFiles(const std::string& prefix) const;

    // Prints "Mounted Virtual Files:" and one " - path (N bytes)" line per entry on stdout,
    // in the order ListFiles gives.
    void ListFiles();

    // Closes and forgets every archive; the request log is left alone.
    void UnmountAll();

    // Number of successfully mounted archives.
    std::size_t MountCount() const;

    // Opens (truncating, close-on-exec) the request log at logPath, closing one already
    // open; announces the absolute path on stdout. Throws std::filesystem::filesystem_error when the path
    // cannot be made absolute.
    void EnableLogging(const std::string& logPath);

    // Whether the request log is open.
    bool IsLogOpen() const;

    // Appends message and a line end to the request log (flushed) when it is open.
    void Log(const std::string& message);

    struct MountedArchive;  // one open archive and its index

private:
    class ArchivesLock;
    void WriteLog(const std::string& text);  // takes logMutex; the caller holds no other lock

    // Reads (ReadFile, ListFiles) take it shared; Mount, UnmountAll and EnableLogging take it
    // exclusive, and a waiting writer keeps new readers out.
    std::unique_ptr<ArchivesLock> archivesMutex;
    std::vector<std::unique_ptr<MountedArchive>> archives;

    // Keeps the lines of one request together in the log; the log is written under it only.
    std::mutex logMutex;
    struct LogState;
    std::unique_ptr<LogState> log;
};

// The one instance, built when the core library loads.
extern VirtualFileSystem g_VFS;

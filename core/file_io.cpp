// Whole-or-nothing writes and regular-file-only reads (see file_io.h).
#include "orvCore/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <random>

namespace orv {
namespace {

namespace fs = std::filesystem;

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// A device or FIFO keeps its identity: the bytes go into it, nothing is renamed.
bool WriteInPlace(const std::string& path, std::string_view bytes) {
    // Non-blocking open, so a FIFO nobody reads fails at once instead of hanging.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    const int flags = ::fcntl(fd, F_GETFL);
    bool ok = flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0 && WriteAll(fd, bytes);
    ok = ::close(fd) == 0 && ok;
    return ok;
}

// Creates a temporary file beside target that no one else can have planted: a fresh
// name, O_EXCL and O_NOFOLLOW, with the given mode from the start.
int CreateTemporary(const fs::path& target, mode_t mode, std::string& name) {
    static std::atomic<unsigned> counter{0};
    thread_local std::mt19937_64 random{std::random_device{}()};
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = (folder / ("." + target.filename().string() + "." + std::to_string(::getpid()) + "." +
                          std::to_string(counter++) + "." + std::to_string(random() % 1000000000) + ".tmp"))
                   .string();
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) return fd;
        if (errno != EEXIST) return -1;
    }
    return -1;
}

void SyncFolderOf(const fs::path& target) {
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool ReplaceRegular(const fs::path& target, std::string_view bytes, const struct stat* old) {
    // The umask applies at creation; an old file's exact mode is set before any byte goes in.
    const mode_t mode = old ? (old->st_mode & 07777) : 0666;
    std::string temporary;
    const int fd = CreateTemporary(target, mode, temporary);
    if (fd < 0) return false;
    bool ok = (!old || ::fchmod(fd, mode) == 0) && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(temporary.c_str(), target.c_str()) == 0) {
        SyncFolderOf(target);
        return true;
    }
    ::unlink(temporary.c_str());
    return false;
}

// OpenRegularFile, also giving the file's size at open (0 when it tells none).
int OpenRegular(const std::string& path, std::size_t& size) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    size = info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0;
    return fd;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view bytes) {
    if (path.empty()) return false;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno != ENOENT) return false;
        // A dangling link is replaced by the file, as an open for writing would create it.
        return ReplaceRegular(path, bytes, nullptr);
    }
    if (!S_ISREG(info.st_mode)) return WriteInPlace(path, bytes);
    // A file the caller could not open for writing is not replaced behind its back.
    if (::access(path.c_str(), W_OK) != 0) return false;
    std::error_code error;
    const fs::path target = fs::canonical(path, error);  // a link survives, its target changes
    if (error) return false;
    return ReplaceRegular(target, bytes, &info);
}

int OpenRegularFile(const std::string& path) {
    std::size_t size = 0;
    return OpenRegular(path, size);
}

bool ReadRegularFile(const std::string& path, std::string& out) {
    return ReadRegularFileIfPresent(path, out) == FileRead::Done;
}

FileRead ReadRegularFileIfPresent(const std::string& path, std::string& out) {
    std::size_t size = 0;
    const int fd = OpenRegular(path, size);
    if (fd < 0) {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 ? FileRead::Failed : FileRead::Missing;
    }
    std::string text;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            ::close(fd);
            return FileRead::Failed;
        }
        if (got == 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
        // The size at open is where the file ends: stopping there saves the read that returns 0.
        if (size != 0 && text.size() >= size) break;
    }
    ::close(fd);
    out = std::move(text);
    return FileRead::Done;
}

}  // namespace orv

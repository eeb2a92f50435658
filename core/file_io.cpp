// Whole-or-nothing writes and regular-file-only reads (see file_io.h).
#include "orvCore/file_io.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "orvCore/logger.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

std::atomic<std::uint64_t> gDataFileLimit{kDataFileLimit};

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

// The process id in a temporary's name made for target ("." + name + ".pid.n.r.tmp"), else 0.
pid_t TemporaryOwner(const std::string& entry, const std::string& name) {
    const std::string prefix = "." + name + ".";
    if (!entry.starts_with(prefix) || !entry.ends_with(".tmp")) return 0;
    std::string_view rest(entry);
    rest.remove_prefix(prefix.size());
    rest.remove_suffix(4);
    unsigned long fields[3] = {};
    for (unsigned long& field : fields) {
        const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), field);
        if (error != std::errc() || end == rest.data()) return 0;
        rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
        if (&field != &fields[2]) {
            if (!rest.starts_with('.')) return 0;
            rest.remove_prefix(1);
        }
    }
    if (!rest.empty() || fields[0] == 0 || fields[0] > INT_MAX) return 0;
    return static_cast<pid_t>(fields[0]);
}

// Removes the temporaries of target left by saves whose process is gone (killed mid-write);
// those of a live process, this one included, may still be renamed and are kept.
void RemoveStaleTemporaries(const fs::path& target) {
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string name = target.filename().string();
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const pid_t owner = TemporaryOwner(it->path().filename().string(), name);
        if (owner == 0 || owner == ::getpid()) continue;
        if (::kill(owner, 0) != 0 && errno == ESRCH) ::unlink(it->path().c_str());
    }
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
    RemoveStaleTemporaries(target);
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
int OpenRegular(const std::string& path, std::uint64_t& size) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    size = info.st_size > 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
    return fd;
}

// Appends what fd holds to text, up to size when the file told one (which saves the read
// that returns 0); false on a read error or once past limit bytes (a file growing while
// it is read).
bool ReadAtMost(int fd, std::uint64_t size, std::uint64_t limit, std::string& text) {
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        text.append(buffer, static_cast<std::size_t>(got));
        if (text.size() > limit) return false;
        if (size != 0 && text.size() >= size) return true;
    }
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
    std::uint64_t size = 0;
    return OpenRegular(path, size);
}

std::uint64_t DataFileLimit() {
    return gDataFileLimit.load();
}

void SetDataFileLimit(std::uint64_t bytes) {
    gDataFileLimit.store(bytes);
}

bool ReadRegularFile(const std::string& path, std::string& out) {
    return ReadRegularFileIfPresent(path, out) == FileRead::Done;
}

FileRead ReadRegularFileIfPresent(const std::string& path, std::string& out) {
    std::uint64_t size = 0;
    const int fd = OpenRegular(path, size);
    if (fd < 0) {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 ? FileRead::Failed : FileRead::Missing;
    }
    const std::uint64_t limit = DataFileLimit();
    // Checked before a byte is read: a sparse file can claim gigabytes on an empty disk.
    const bool fits = size <= limit;
    std::string text;
    const bool read = fits && ReadAtMost(fd, size, limit, text);
    ::close(fd);
    if (!fits || text.size() > limit) {
        LOG.Warning(path + " is larger than the data file limit of " + std::to_string(limit >> 20) + " MiB",
                    0, "orvFileIO", __LINE__);
        return FileRead::Failed;
    }
    if (!read) return FileRead::Failed;
    out = std::move(text);
    return FileRead::Done;
}

}  // namespace orv

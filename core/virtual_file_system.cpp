// The virtual file system: mounts ".orvdata" archives (21-byte little-endian header,
// then a table of path/offset/size records) and serves their files by normalised path.
// Data is read with positional reads on a descriptor each archive keeps open, so
// concurrent reads of one archive never share a stream position.
#include "orvCore/virtual_file_system.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <limits>
#include <mutex>
#include <shared_mutex>
#include <sstream>
#include <string_view>
#include <unordered_map>

#include "orvCore/file_io.h"

namespace {

constexpr char kSignature[5] = {'O', 'R', 'V', 'D', 'B'};
constexpr std::size_t kHeaderSize = 21;
constexpr std::size_t kMinRecordSize = 2 + 8 + 8;  // empty path
constexpr std::size_t kTableBlockSize = 1 << 18;
constexpr std::uint64_t kMaxFileOffset = static_cast<std::uint64_t>(std::numeric_limits<off_t>::max());

struct EntrySpan {
    std::uint64_t offset;
    std::uint64_t size;
};

// Keys are views into the archive's key store, so indexing allocates no string per entry.
using EntryIndex = std::unordered_map<std::string_view, EntrySpan>;

// Append-only storage of an archive's keys, in large chunks that never move.
class KeyStore {
public:
    // Room for size bytes at the end of the store, kept only by a following Commit.
    char* Reserve(std::size_t size) {
        if (chunks.empty() || used + size > chunkSize) {
            chunkSize = std::max(std::min(kChunkSize, expected), size);
            chunks.push_back(std::make_unique<char[]>(chunkSize));
            used = 0;
        }
        return chunks.back().get() + used;
    }
    // Caps the chunk size for stores that will hold fewer bytes (small archives).
    void ExpectAtMost(std::size_t bytes) { expected = bytes; }
    // Keeps the first size bytes of the room last reserved.
    void Commit(std::size_t size) { used += size; }
    std::string_view Store(std::string_view text) {
        char* room = Reserve(text.size());
        std::memcpy(room, text.data(), text.size());
        Commit(text.size());
        return {room, text.size()};
    }

private:
    static constexpr std::size_t kChunkSize = 1 << 20;
    std::vector<std::unique_ptr<char[]>> chunks;
    std::size_t chunkSize = 0;
    std::size_t used = 0;
    std::size_t expected = kChunkSize;
};

template <typename T>
T LoadLE(const unsigned char* p) {
    T value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) value |= static_cast<T>(static_cast<T>(p[i]) << (8 * i));
    return value;
}

// Reads up to size bytes at offset; returns how many arrived (short only at end of file
// or on an error).
std::size_t ReadAt(int fd, void* dst, std::size_t size, std::uint64_t offset) {
    auto* out = static_cast<char*>(dst);
    std::size_t done = 0;
    while (done < size) {
        if (offset > kMaxFileOffset || done > kMaxFileOffset - offset) break;
        const std::size_t chunk = std::min<std::size_t>(size - done, std::size_t{1} << 30);
        const ssize_t got = ::pread(fd, out + done, chunk, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Appends size bytes read at offset to out without zero-filling them first, through a
// small buffer (kept out of the common path, whose stack frame stays small).
[[gnu::noinline]] bool AppendRead(int fd, std::vector<std::uint8_t>& out, std::size_t size,
                                  std::uint64_t offset) {
    out.reserve(out.size() + size);
    std::uint8_t buffer[64 * 1024];
    while (size > 0) {
        const std::size_t want = std::min(sizeof buffer, size);
        const std::size_t got = ReadAt(fd, buffer, want, offset);
        out.insert(out.end(), buffer, buffer + got);
        if (got != want) return false;
        size -= got;
        offset += got;
    }
    return true;
}

// Makes out exactly size bytes read at offset: what out already holds is read over in
// place (a reused buffer costs no fill at all), only the rest is appended.
bool ReadIntoVector(int fd, std::vector<std::uint8_t>& out, std::size_t size, std::uint64_t offset) {
    const std::size_t inPlace = std::min(out.size(), size);
    out.resize(inPlace);
    if (ReadAt(fd, out.data(), inPlace, offset) != inPlace) return false;
    return inPlace == size || AppendRead(fd, out, size - inPlace, offset + inPlace);
}

// Sequential reads of the entry table, fetched from the file in large blocks.
class BlockReader {
public:
    // Reads no further than end (the file's length), so a small table gets a small block.
    BlockReader(int fd, std::uint64_t position, std::uint64_t end) : fd(fd), position(position), end(end) {}

    // Copies exactly size bytes to dst, or returns false when the file ends first.
    bool Read(void* dst, std::size_t size) {
        auto* out = static_cast<unsigned char*>(dst);
        while (size > 0) {
            if (cursor == filled && !Refill()) return false;
            const std::size_t n = std::min(size, filled - cursor);
            std::memcpy(out, block.data() + cursor, n);
            cursor += n;
            out += n;
            size -= n;
        }
        return true;
    }

private:
    bool Refill() {
        if (position >= end) return false;
        block.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kTableBlockSize, end - position)));
        filled = ReadAt(fd, block.data(), block.size(), position);
        position += filled;
        cursor = 0;
        return filled > 0;
    }

    int fd;
    std::uint64_t position;
    std::uint64_t end;
    std::vector<unsigned char> block;
    std::size_t cursor = 0;
    std::size_t filled = 0;
};

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

std::string EscapeQuoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out.push_back('\\');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

// True when normalising would change nothing: no '\\', no empty, "." or ".." component and
// no trailing separator. Most requests and stored paths take this way.
bool IsNormalForm(std::string_view path) {
    const std::size_t n = path.size();
    if (n > 0 && path[n - 1] == '/') return false;
    for (std::size_t i = 0; i < n; ++i) {
        const char c = path[i];
        if (c == '\\') return false;
        const bool componentStart = i == 0 || path[i - 1] == '/';
        if (c == '/' && componentStart && i > 0) return false;  // "//"
        if (c == '.' && componentStart) {
            const std::size_t dots = i + 1 < n && path[i + 1] == '.' ? 2 : 1;
            if (i + dots == n || path[i + dots] == '/') return false;  // "." or ".."
        }
    }
    return true;
}

std::string NormalizeLexically(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    std::size_t i = 0;
    // A drive ("C:") is a root name, as on the platform the archives are made on.
    if (path.size() >= 2 && path[1] == ':' &&
        ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'))) {
        out.append(path, 0, 2);
        i = 2;
    }
    const bool rootDirectory = i < path.size() && IsSeparator(path[i]);
    if (rootDirectory) out.push_back('/');
    const std::size_t base = out.size();  // components start here
    bool trailing = false;                // out ends with a separator after a component

    const auto lastComponentStart = [&] {
        const std::size_t end = out.size() - (trailing ? 1 : 0);
        const std::size_t slash = out.rfind('/', end - 1);
        return slash == std::string::npos || slash < base ? base : slash + 1;
    };
    const auto lastIsDotDot = [&] {
        const std::size_t start = lastComponentStart();
        return std::string_view(out).substr(start, out.size() - (trailing ? 1 : 0) - start) == "..";
    };
    const auto addComponent = [&](std::string_view name) {
        const bool hasComponents = out.size() > base;
        if (name.empty() || name == ".") {
            if (hasComponents && !trailing) out.push_back('/'), trailing = true;
        } else if (name == "..") {
            if (!hasComponents) {
                if (!rootDirectory) out += "..";  // ".." right after a root directory goes
            } else if (!lastIsDotDot()) {
                out.resize(lastComponentStart());
                trailing = out.size() > base;
            } else {
                if (!trailing) out.push_back('/');
                out += "..";
                trailing = false;
            }
        } else {
            if (hasComponents && !trailing) out.push_back('/');
            out += name;
            trailing = false;
        }
    };

    while (i < path.size()) {
        while (i < path.size() && IsSeparator(path[i])) ++i;
        const std::size_t start = i;
        while (i < path.size() && !IsSeparator(path[i])) ++i;
        // A separator at the very end counts as an empty last component.
        if (i > start || start == path.size()) addComponent(std::string_view(path).substr(start, i - start));
    }
    if (trailing && lastIsDotDot()) {
        out.pop_back();
    } else if (out.empty()) {
        out.push_back('.');
    }
    // Stored paths are relative to the program's folders: drop a leading "../" or "./"
    // run. A path of nothing but dots and slashes ("../..") becomes empty.
    if (out.starts_with("../") || out.starts_with("./")) out.erase(0, out.find_first_not_of("./"));
    return out;
}

// The key of path: a view into path itself when no character needs to change apart from
// a leading "../" run (the common stored form), else a view of scratch.
std::string_view NormalizedKey(std::string_view path, std::string& scratch) {
    std::size_t dotDots = 0;
    while (path.substr(dotDots, 3) == "../") dotDots += 3;
    const std::string_view rest = path.substr(dotDots);
    if (IsNormalForm(rest) && (dotDots == 0 || (!rest.empty() && rest.front() != '/'))) {
        if (dotDots == 0) return path;
        const std::size_t start = path.find_first_not_of("./");  // also eats the dots of ".hidden"
        return start == std::string_view::npos ? std::string_view() : path.substr(start);
    }
    scratch = NormalizeLexically(path);
    return scratch;
}

enum class ReadOutcome { Success, SeekFailed, ReadFailed };

std::string OutcomeLine(ReadOutcome outcome, std::size_t archive, std::string_view key, std::size_t size) {
    const std::string index = std::to_string(archive);
    switch (outcome) {
        case ReadOutcome::SeekFailed:
            return "[ERROR] seekg failed in archive[" + index + "]\n";
        case ReadOutcome::ReadFailed:
            return "[ERROR] read failed for: " + std::string(key) + "\n";
        case ReadOutcome::Success:
            break;
    }
    return "[SUCCESS] Loaded " + std::to_string(size) + " bytes from archive[" + index + "]\n";
}

}  // namespace

struct VirtualFileSystem::MountedArchive {
    explicit MountedArchive(int fd) : fd(fd) {}
    ~MountedArchive() { ::close(fd); }
    MountedArchive(const MountedArchive&) = delete;
    MountedArchive& operator=(const MountedArchive&) = delete;

    // Checks the span against the archive's length before allocating, so a forged size
    // fails as a short read instead of exhausting memory.
    ReadOutcome Read(const EntrySpan& span, std::vector<std::uint8_t>& out) const {
        if (span.offset > kMaxFileOffset) return ReadOutcome::SeekFailed;
        // Zero bytes are never cut short, wherever they are said to lie.
        if (span.size != 0 && (span.size > length || span.offset > length - span.size))
            return ReadOutcome::ReadFailed;
        if (!ReadIntoVector(fd, out, static_cast<std::size_t>(span.size), span.offset))
            return ReadOutcome::ReadFailed;
        return ReadOutcome::Success;
    }

    int fd;
    std::uint64_t length = 0;  // archive size when mounted
    KeyStore keys;
    EntryIndex entries;
    std::vector<std::string_view> order;  // each key once, where it first lies in the table
};

// A reader-writer lock that lets no new reader in while a writer waits, so Mount and
// UnmountAll wait only for the reads in flight, however busy the readers are.
class VirtualFileSystem::ArchivesLock {
public:
    ArchivesLock() {
        pthread_rwlockattr_t attributes;
        pthread_rwlockattr_init(&attributes);
        pthread_rwlockattr_setkind_np(&attributes, PTHREAD_RWLOCK_PREFER_WRITER_NONRECURSIVE_NP);
        pthread_rwlock_init(&rwlock, &attributes);
        pthread_rwlockattr_destroy(&attributes);
    }
    ~ArchivesLock() { pthread_rwlock_destroy(&rwlock); }
    ArchivesLock(const ArchivesLock&) = delete;
    ArchivesLock& operator=(const ArchivesLock&) = delete;

    void lock() { pthread_rwlock_wrlock(&rwlock); }
    void unlock() { pthread_rwlock_unlock(&rwlock); }
    void lock_shared() { pthread_rwlock_rdlock(&rwlock); }
    void unlock_shared() { pthread_rwlock_unlock(&rwlock); }

private:
    pthread_rwlock_t rwlock;
};

struct VirtualFileSystem::LogState {
    int fd = -1;        // close-on-exec: programs the editor starts must not inherit it
    bool open = false;  // changed under the exclusive lock and logMutex, read under either
    void Close() {
        if (fd >= 0) ::close(fd);
        fd = -1;
        open = false;
    }
};

VirtualFileSystem::VirtualFileSystem()
    : archivesMutex(std::make_unique<ArchivesLock>()), log(std::make_unique<LogState>()) {}

VirtualFileSystem::~VirtualFileSystem() {
    UnmountAll();
    log->Close();
}

namespace {

// Sets up an archive's header fields or explains on stderr why it cannot.
bool ReadHeader(int fd, const std::string& archivePath, std::uint32_t& entryCount,
                std::uint64_t& tableOffset) {
    unsigned char header[kHeaderSize];
    const std::size_t got = ReadAt(fd, header, kHeaderSize, 0);
    if (got < sizeof kSignature || std::memcmp(header, kSignature, sizeof kSignature) != 0) {
        std::cerr << "ERROR: Invalid archive signature: " + archivePath + "\n";
        return false;
    }
    if (got < kHeaderSize) {
        std::cerr << "ERROR: Failed to read archive header: " + archivePath + "\n";
        return false;
    }
    entryCount = LoadLE<std::uint32_t>(header + 9);  // the word at 5 is ignored
    tableOffset = LoadLE<std::uint64_t>(header + 13);
    return true;
}

// Fills the index from the table; a later record with the same key replaces the earlier.
bool ReadTable(int fd, const std::string& archivePath, std::uint64_t fileLength, std::uint32_t entryCount,
               std::uint64_t tableOffset, KeyStore& keys, EntryIndex& entries,
               std::vector<std::string_view>& order) {
    const auto fail = [&](const char* what) {
        std::cerr << "ERROR: Failed to read " + std::string(what) + ": " + archivePath + "\n";
        return false;
    };
    BlockReader reader(fd, tableOffset, fileLength);
    std::string scratch;
    for (std::uint32_t i = 0; i < entryCount; ++i) {
        unsigned char word[16];
        if (!reader.Read(word, 2)) return fail("path length");
        const std::size_t pathLength = LoadLE<std::uint16_t>(word);
        char* room = keys.Reserve(pathLength);
        if (!reader.Read(room, pathLength)) return fail("path");
        std::string_view key = NormalizedKey({room, pathLength}, scratch);
        if (key.data() == scratch.data()) {
            key = keys.Store(key);
        } else {
            keys.Commit(pathLength);
        }
        if (!reader.Read(word, 16)) return fail("file entry");
        const auto [it, inserted] = entries.insert_or_assign(
            key, EntrySpan{LoadLE<std::uint64_t>(word), LoadLE<std::uint64_t>(word + 8)});
        if (inserted) order.push_back(it->first);
    }
    return true;
}

}  // namespace

bool VirtualFileSystem::Mount(const std::string& archivePath) {
    // A FIFO or device is refused before any read could block on it.
    const int fd = orv::OpenRegularFile(archivePath);
    if (fd < 0) {
        std::cerr << "ERROR: Cannot open archive: " + archivePath + "\n";
        return false;
    }
    auto archive = std::make_unique<MountedArchive>(fd);
    struct stat info {};
    if (::fstat(fd, &info) == 0 && info.st_size > 0)
        archive->length = static_cast<std::uint64_t>(info.st_size);

    std::uint32_t entryCount = 0;
    std::uint64_t tableOffset = 0;
    if (!ReadHeader(fd, archivePath, entryCount, tableOffset)) return false;
    // Reserve only what the bytes after the table offset can hold: the count may be forged.
    const std::uint64_t room = tableOffset < archive->length ? archive->length - tableOffset : 0;
    archive->keys.ExpectAtMost(static_cast<std::size_t>(std::min<std::uint64_t>(room, SIZE_MAX)));
    const auto expected =
        static_cast<std::size_t>(std::min<std::uint64_t>(entryCount, room / kMinRecordSize));
    archive->entries.reserve(expected);
    archive->order.reserve(expected);
    if (!ReadTable(fd, archivePath, archive->length, entryCount, tableOffset, archive->keys, archive->entries,
                   archive->order))
        return false;

    std::unique_lock lock(*archivesMutex);
    archives.push_back(std::move(archive));
    return true;
}

bool VirtualFileSystem::ReadFile(const std::string& path, std::vector<std::uint8_t>& out) {
    // The request itself is the key when already normal: no string is built for it.
    std::string scratch;
    const std::string_view key = NormalizedKey(path, scratch);
    std::string request;
    bool found = false;
    bool success = false;
    {
        std::shared_lock lock(*archivesMutex);
        const bool logging = log->open;
        if (logging) request = "[READ REQUEST] " + path + "\n[NORMALIZED]   " + std::string(key) + "\n";
        for (std::size_t i = 0; i < archives.size() && !found; ++i) {
            const auto entry = archives[i]->entries.find(key);
            if (entry == archives[i]->entries.end()) continue;
            found = true;
            const ReadOutcome outcome = archives[i]->Read(entry->second, out);
            success = outcome == ReadOutcome::Success;
            if (logging) request += OutcomeLine(outcome, i, key, out.size());
        }
        if (logging && !found) request += "[MISS] File not found in any archive\n";
    }
    // Written after the lock is released: a slow log never holds up Mount or UnmountAll.
    if (!request.empty()) WriteLog(request);
    return success;
}

std::unique_ptr<std::istream> VirtualFileSystem::OpenFileStream(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (!ReadFile(path, bytes) || bytes.empty()) {
        std::cerr << "[VFS] WARNING: Stream open failed or empty for '" + path + "', returning nullptr.\n";
        return nullptr;
    }
    return std::make_unique<std::istringstream>(std::string(bytes.begin(), bytes.end()),
                                                std::ios::in | std::ios::binary);
}

std::string VirtualFileSystem::NormalizePath(const std::string& path) {
    std::string scratch;
    return std::string(NormalizedKey(path, scratch));
}

std::vector<std::string> VirtualFileSystem::ListFiles(const std::string& prefix) const {
    std::shared_lock lock(*archivesMutex);
    std::vector<std::string> files;
    for (const auto& archive : archives) {
        for (const std::string_view key : archive->order) {
            if (key.starts_with(prefix)) files.emplace_back(key);
        }
    }
    return files;
}

void VirtualFileSystem::ListFiles() {
    std::string text = "Mounted Virtual Files:\n";
    {
        std::shared_lock lock(*archivesMutex);
        for (const auto& archive : archives) {
            for (const std::string_view key : archive->order) {
                const std::uint64_t size = archive->entries.find(key)->second.size;
                text.append(" - ").append(key).append(" (" + std::to_string(size) + " bytes)\n");
            }
        }
    }
    std::cout << text;
}

void VirtualFileSystem::UnmountAll() {
    std::unique_lock lock(*archivesMutex);
    for (auto& archive : archives) archive.reset();  // closes each archive, in mount order
    archives.clear();
}

std::size_t VirtualFileSystem::MountCount() const {
    std::shared_lock lock(*archivesMutex);
    return archives.size();
}

void VirtualFileSystem::EnableLogging(const std::string& logPath) {
    const std::filesystem::path absolute = std::filesystem::absolute(logPath);
    std::cout << "[VFS] Logging enabled to: " + EscapeQuoted(absolute.string()) + "\n";

    std::unique_lock lock(*archivesMutex);
    std::lock_guard logLock(logMutex);
    // A second request log replaces the first, which is closed.
    log->Close();
    log->fd = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
    log->open = log->fd >= 0;
    if (log->open) WriteAll(log->fd, "\xEF\xBB\xBF[VFS LOG] Started\n");
}

bool VirtualFileSystem::IsLogOpen() const {
    std::shared_lock lock(*archivesMutex);
    return log->open;
}

void VirtualFileSystem::Log(const std::string& message) {
    WriteLog(message + "\n");
}

void VirtualFileSystem::WriteLog(const std::string& text) {
    std::lock_guard logLock(logMutex);
    if (log->open) WriteAll(log->fd, text);
}

// Safe file access shared by every reader and writer of the project: the configuration
// files, the log, the archives and the archive writer, and the editor's panel, UI state,
// graph and variables files, which all save through WriteFileAtomically.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orv {

// Replaces the file at path by bytes, whole or not at all. A regular file (or a missing
// one) is written to a uniquely named temporary file in the same folder, created with
// the old file's mode (0666 less the umask for a new file) and never through a link,
// then synced and renamed over it; a symbolic link is kept and its target replaced. An
// existing path that is not a regular file (a device, a FIFO) is written in place and
// never replaced; a FIFO without a reader fails instead of blocking. False on any
// failure, and also when an existing file may not be written; the old file is then
// unchanged and no temporary file is left. Temporaries of path that an earlier save left
// behind (its process killed mid-write) are removed.
bool WriteFileAtomically(const std::string& path, std::string_view bytes);

// A descriptor open for reading on path when it names a regular file (links followed),
// else -1: a FIFO, a device or a folder is refused before anything reads from it, so a
// reader never blocks on one. The descriptor is close-on-exec; the caller closes it.
int OpenRegularFile(const std::string& path);

// The largest file ReadRegularFile reads: kDataFileLimit unless the program's settings
// change it at start-up. Safe from any thread.
inline constexpr std::uint64_t kDataFileLimit = std::uint64_t{64} << 20;
std::uint64_t DataFileLimit();
void SetDataFileLimit(std::uint64_t bytes);

// The whole regular file at path into out; false (out unchanged) when it cannot be
// opened as OpenRegularFile says, a read fails, or it is larger than DataFileLimit(),
// which is refused before reading and logged as a warning naming the file.
bool ReadRegularFile(const std::string& path, std::string& out);

// How ReadRegularFileIfPresent ended: Missing when nothing is at path (stat fails there, a
// dangling link included), Failed when something is there but cannot be read.
enum class FileRead { Done, Missing, Failed };
// ReadRegularFile that also tells a missing file from an unreadable one, for callers that
// look elsewhere when the disk has nothing; costs no stat when the file opens.
FileRead ReadRegularFileIfPresent(const std::string& path, std::string& out);

}  // namespace orv

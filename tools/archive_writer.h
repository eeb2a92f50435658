// Writes packed archives (".orvdata", signature "ORVDB") in exactly the layout the
// virtual file system reads. Used by the build to pack sample/ and by the tests,
// which also use the raw record form to forge broken archives.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orv::tools {

struct ArchiveFile {
    std::string path;  // stored as given, e.g. "../scripts/autorun.lua"
    std::vector<std::uint8_t> data;
};

// One table record as it lies in the file; offsets and sizes may be forged.
struct ArchiveRecord {
    std::string path;
    std::uint64_t dataOffset = 0;
    std::uint64_t dataSize = 0;
};

// The archive bytes: 21-byte header, the files' data, then the table. Throws
// std::length_error for a path longer than the 16-bit length field allows.
std::vector<std::uint8_t> BuildArchive(const std::vector<ArchiveFile>& files);

// An archive from explicit records and a data blob placed right after the header
// (record offsets are absolute, so data starts at offset 21). entryCount may differ
// from records.size() to forge a table that is cut short. Paths are checked as in
// BuildArchive.
std::vector<std::uint8_t> BuildRawArchive(const std::vector<ArchiveRecord>& records,
                                          const std::vector<std::uint8_t>& data, std::uint32_t entryCount);

constexpr std::uint64_t kArchiveHeaderSize = 21;

// Writes bytes to a file whole or not at all, as orv::WriteFileAtomically does.
bool WriteFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes);

// Packs every regular file below folder; stored paths are prefix + relative path.
// Throws std::filesystem::filesystem_error or std::runtime_error when a file cannot be read.
std::vector<ArchiveFile> CollectFolder(const std::string& folder, const std::string& prefix);

}  // namespace orv::tools

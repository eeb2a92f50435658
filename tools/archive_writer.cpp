// Archive writer: the inverse of the virtual file system's reader.
#include "archive_writer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>

#include "orvCore/file_io.h"

namespace orv::tools {
namespace {

template <typename T>
void PutLE(std::vector<std::uint8_t>& out, T value) {
    for (std::size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void PutHeader(std::vector<std::uint8_t>& out, std::uint32_t entryCount, std::uint64_t tableOffset) {
    for (char c : {'O', 'R', 'V', 'D', 'B'}) out.push_back(static_cast<std::uint8_t>(c));
    PutLE<std::uint32_t>(out, 1);  // unchecked word: a format version
    PutLE<std::uint32_t>(out, entryCount);
    PutLE<std::uint64_t>(out, tableOffset);
}

void PutRecords(std::vector<std::uint8_t>& out, const std::vector<ArchiveRecord>& records) {
    for (const ArchiveRecord& r : records) {
        // The length field is 16 bits: a longer path would silently shift the table.
        if (r.path.size() > std::numeric_limits<std::uint16_t>::max())
            throw std::length_error("archive path longer than 65535 bytes: " + r.path.substr(0, 64) + "...");
        PutLE<std::uint16_t>(out, static_cast<std::uint16_t>(r.path.size()));
        out.insert(out.end(), r.path.begin(), r.path.end());
        PutLE<std::uint64_t>(out, r.dataOffset);
        PutLE<std::uint64_t>(out, r.dataSize);
    }
}

}  // namespace

std::vector<std::uint8_t> BuildRawArchive(const std::vector<ArchiveRecord>& records,
                                          const std::vector<std::uint8_t>& data, std::uint32_t entryCount) {
    std::vector<std::uint8_t> out;
    PutHeader(out, entryCount, kArchiveHeaderSize + data.size());
    out.insert(out.end(), data.begin(), data.end());
    PutRecords(out, records);
    return out;
}

std::vector<std::uint8_t> BuildArchive(const std::vector<ArchiveFile>& files) {
    std::vector<std::uint8_t> data;
    std::vector<ArchiveRecord> records;
    for (const ArchiveFile& f : files) {
        records.push_back({f.path, kArchiveHeaderSize + data.size(), f.data.size()});
        data.insert(data.end(), f.data.begin(), f.data.end());
    }
    return BuildRawArchive(records, data, static_cast<std::uint32_t>(records.size()));
}

bool WriteFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    return ::orv::WriteFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::vector<ArchiveFile> CollectFolder(const std::string& folder, const std::string& prefix) {
    namespace fs = std::filesystem;
    std::vector<ArchiveFile> files;
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        if (!item.is_regular_file()) continue;
        std::ifstream in(item.path(), std::ios::binary);
        ArchiveFile file{prefix + fs::relative(item.path(), folder).generic_string(),
                         std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {})};
        // An unreadable file must not be packed as an empty one.
        if (!in.is_open() || in.bad()) throw std::runtime_error("cannot read " + item.path().string());
        files.push_back(std::move(file));
    }
    // A stable order keeps the packed archives reproducible.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
    return files;
}

}  // namespace orv::tools

// Text conversions over utfcpp and the whole-file reader. std::wstring is UTF-32 on
// Linux; the narrow "ANSI" code page of a UTF-8 system is UTF-8 itself.
#include "orvCore/text_encoding.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utf8cpp/utf8.h>

#include <cerrno>
#include <exception>
#include <iostream>
#include <iterator>

namespace {

constexpr std::uint32_t kReplacementCharacter = 0xFFFD;

bool IsUnicodeScalar(std::uint32_t cp) {
    return cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
}

// The platform converters took their source as NUL-terminated, so text after an
// embedded NUL never took part.
std::string_view UpToNul(const std::string& text) {
    return std::string_view(text.c_str());
}

// Closes the descriptor on every return path.
struct FileDescriptor {
    int fd;
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
};

void ReportReadFailure(const char* what, const std::string& path) {
    std::cerr << "[ReadFileToMemory] " << what << path << std::endl;
}

// Reads exactly size bytes from the start, or false when fewer arrive.
bool ReadWhole(int fd, std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::pread(fd, bytes.data() + done, bytes.size() - done, off_t(done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        done += std::size_t(got);
    }
    return true;
}

}  // namespace

std::wstring Utf8ToWString(const std::string& utf8) {
    const std::string_view source = UpToNul(utf8);
    std::string valid;
    valid.reserve(source.size());
    utf8::replace_invalid(source.begin(), source.end(), std::back_inserter(valid), kReplacementCharacter);
    std::wstring wide;
    wide.reserve(valid.size());
    utf8::unchecked::utf8to32(valid.begin(), valid.end(), std::back_inserter(wide));
    return wide;
}

std::string WideToUtf8(const std::wstring& wide) {
    std::string utf8;
    utf8.reserve(wide.size());
    for (const wchar_t ch : wide) {
        if (ch == L'\0') break;
        const auto cp = static_cast<std::uint32_t>(ch);
        utf8::unchecked::append(IsUnicodeScalar(cp) ? cp : kReplacementCharacter, std::back_inserter(utf8));
    }
    return utf8;
}

std::wstring AnsiToWString(const char* ansi) {
    if (ansi == nullptr) return {};
    return Utf8ToWString(ansi);
}

std::string AnsiToUtf8(const char* ansi) {
    return WideToUtf8(AnsiToWString(ansi));
}

std::string FixEncoding(const char* ansi) {
    return AnsiToUtf8(ansi);
}

// Linux has no 8.3 names: an existing path is its own short form. The path goes
// through the wide form first, so malformed UTF-8 resolves as U+FFFD, as it did.
std::string ConvertUtf8ToShortPath(const std::string& utf8Path) {
    const std::wstring widePath = Utf8ToWString(utf8Path);
    const std::string path = WideToUtf8(widePath);
    std::cout << "[ConvertUtf8ToShortPath] Wide path: " << path << std::endl;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        std::cerr << "GetShortPathNameW failed: " << errno << std::endl;
        return {};
    }
    return path;
}

std::string BufferToString(const char* text) {
    if (text == nullptr) return {};
    return std::string(text);
}

std::vector<std::uint8_t> ReadFileToMemory(const std::string& utf8Path, std::string& extension) {
    // Non-blocking open, so a FIFO or device named by mistake cannot hang the caller.
    FileDescriptor file{::open(utf8Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    struct stat info {};
    if (file.fd < 0 || ::fstat(file.fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        ReportReadFailure("Failed to open file: ", WideToUtf8(Utf8ToWString(utf8Path)));
        return {};
    }
    if (!S_ISREG(info.st_mode) || info.st_size <= 0) {
        ReportReadFailure("File is empty or size error: ", utf8Path);
        return {};
    }
    std::vector<std::uint8_t> bytes;
    try {
        bytes.resize(std::size_t(info.st_size));
    } catch (const std::exception&) {
        ReportReadFailure("Failed to read: ", utf8Path);
        return {};
    }
    if (!ReadWhole(file.fd, bytes)) {
        ReportReadFailure("Failed to read: ", utf8Path);
        return {};
    }
    const std::size_t dot = utf8Path.rfind('.');
    extension = dot == std::string::npos ? std::string() : utf8Path.substr(dot);
    return bytes;
}

// Folder, file name, stem and extension of a path, with both separators honoured.
#include "resource_paths.h"

#include <algorithm>

namespace orv::res {
namespace {

// Splits paths as plain text, without asking the file system. Extension and stem are taken from
// the file name alone, so the dot in "a.b/c" does not count as an extension.
std::string::size_type LastSeparator(const std::string& path) {
    return path.find_last_of("/\\");
}

// Position of the extension's dot inside a file name, or npos.
std::string::size_type ExtensionDot(const std::string& fileName) {
    // Without this test ".." would split at its second dot and give the stem ".".
    if (fileName == "." || fileName == "..") return std::string::npos;
    const auto dot = fileName.rfind('.');
    // A leading dot belongs to the name: ".png" has no extension, while ".a.png" splits at
    // position 2.
    return (dot == std::string::npos || dot == 0) ? std::string::npos : dot;
}

}  // namespace

std::string FolderOf(const std::string& path) {
    const auto slash = LastSeparator(path);
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string FileNameOf(const std::string& path) {
    const auto slash = LastSeparator(path);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ExtensionOf(const std::string& path) {
    const std::string name = FileNameOf(path);
    const auto dot = ExtensionDot(name);
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string StemOf(const std::string& path) {
    const std::string name = FileNameOf(path);
    // With no dot the length is npos, and substr then returns the whole name.
    return name.substr(0, ExtensionDot(name));
}

std::string ToLowerAscii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return text;
}

}  // namespace orv::res

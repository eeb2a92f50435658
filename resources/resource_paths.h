// Path pieces the resource services split by hand, so that '\' separates folders on
// every platform as '/' does.
#pragma once

#include <string>

namespace orv::res {

// Everything before the last '/' or '\' (empty when there is none).
std::string FolderOf(const std::string& path);
// Everything after the last '/' or '\'.
std::string FileNameOf(const std::string& path);
// The file name's last extension with its dot; empty when it has none or starts with its only dot.
std::string ExtensionOf(const std::string& path);
// The file name without that extension: a/b/wood.png and wood.png give wood, a.b.png gives a.b.
std::string StemOf(const std::string& path);
// ASCII lower-case copy.
std::string ToLowerAscii(std::string text);

}  // namespace orv::res

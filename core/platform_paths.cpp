// The running executable's folder, from the /proc/self/exe link.
#include <filesystem>

#include "orvCore/platform_helpers.h"

std::string getExecutableDir() {
    std::error_code error;
    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return "";
    std::string folder = executable.parent_path().string();
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    return folder;
}

// Folder walks in byte order (see folder_walk.h): the same tree always yields the same
// first match, whatever order the file system lists it in.
#include "folder_walk.h"

#include <algorithm>
#include <string>
#include <vector>

namespace orv::nodegraph {

namespace fs = std::filesystem;

bool WalkFilesSorted(const fs::path& root, const std::function<bool(const fs::path&)>& visit) {
    struct Entry {
        std::string name;
        fs::path path;
    };
    std::vector<Entry> entries;
    std::error_code error;
    for (fs::directory_iterator it(root, error), end; !error && it != end; it.increment(error))
        entries.push_back({it->path().filename().string(), it->path()});
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    for (const Entry& entry : entries) {
        std::error_code statusError;
        const fs::file_status own = fs::symlink_status(entry.path, statusError);
        if (statusError) continue;
        if (fs::is_directory(own)) {
            if (WalkFilesSorted(entry.path, visit)) return true;
        } else if (fs::is_regular_file(fs::status(entry.path, statusError)) && !statusError) {
            if (visit(entry.path)) return true;
        }
    }
    return false;
}

}  // namespace orv::nodegraph

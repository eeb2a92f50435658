// A deterministic walk of a disk folder, shared by the script lookup and the variables loader.
#pragma once

#include <filesystem>
#include <functional>

namespace orv::nodegraph {

// Calls visit for every regular file below root, depth first, the entries of each folder
// in byte order of their names, until visit returns true; true when it did. Folders that
// are missing or cannot be read are skipped; links to folders are not followed.
bool WalkFilesSorted(const std::filesystem::path& root,
                     const std::function<bool(const std::filesystem::path&)>& visit);

}  // namespace orv::nodegraph

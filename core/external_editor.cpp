// Opening a file in the external text editor: the program named by ORV_EXTERNAL_EDITOR
// (default xdg-open), started detached with the file's absolute path as its one argument.
#include <cstdlib>
#include <filesystem>

#include "orvCore/logger.h"
#include "orvCore/platform_helpers.h"
#include "process_spawn.h"

std::string GetExternalEditor() {
    const char* configured = std::getenv("ORV_EXTERNAL_EDITOR");
    return configured && *configured ? configured : "xdg-open";
}

void OpenInNotepadPlusPlus(const std::string& path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    std::string target = error ? path : absolute.string();
    std::string editor = GetExternalEditor();
    if (!orv::SpawnDetached({editor, target})) {
        LOG.Warning("[ExternalEditor] could not start '" + editor + "' for " + target, 0, __FILE__, __LINE__);
    }
}

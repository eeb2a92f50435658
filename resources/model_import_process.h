// Model imports in a child process: the importer program gets the file's bytes and returns
// the copied meshes, under a time and a memory limit, so no model file can crash or hang
// the process that asked for it.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "orvResources/model_service.h"

namespace orv::res {

// Where the importer program is and what it may spend. The "settings" set may change them:
// "model_importer" (path), "model_import_time_limit" (seconds), "model_import_memory_limit" (MiB).
struct ModelImportSettings {
    std::string program;  // the importer program beside the resource library
    std::chrono::milliseconds timeLimit{60000};
    std::uint64_t memoryLimitBytes = std::uint64_t{4} << 30;
};

// The defaults with whatever valid values the "settings" set holds (an invalid one is logged).
ModelImportSettings ModelImportSettingsFromConfig();

// A mesh as the importer copied it, its material still an index.
struct ImportedMesh {
    ModelMesh mesh;
    int materialIndex = -1;
};

// The meshes of an import, or the reason it failed (error non-empty).
struct ImportOutcome {
    std::vector<ImportedMesh> meshes;
    std::string error;
};

// Runs one import in an importer child process and waits for it, at most the time limit. The
// child is the one kept from an import that went well, else a new one; a failure ends it. The
// error is the importer's own text, or the cause: "importer crashed", "import timed out", ...
// Every index of a returned mesh is below its vertex count. Safe from any thread.
ImportOutcome ImportInChildProcess(const ModelImportSettings& settings, const std::vector<std::uint8_t>& bytes,
                                   const std::string& hint);

}  // namespace orv::res

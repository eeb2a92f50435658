// Starting helper programs on Linux (dialogs, the external editor): always from an
// argument vector looked up on PATH, never through a shell.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orv {

struct CapturedRun {
    int exitCode = -1;   // -1 when the program was ended by a signal
    std::string output;  // everything it wrote on standard output
    std::string errors;  // everything it wrote on standard error
};

// Runs argv[0] with argv and waits for it; both output streams are captured. nullopt
// when the program could not be started (not found, not executable).
std::optional<CapturedRun> RunCaptured(const std::vector<std::string>& argv);

// Starts argv[0] with argv as a grandchild whose parent is reaped at once, so it neither
// blocks the caller nor stays a zombie. True when the program was executed.
bool SpawnDetached(const std::vector<std::string>& argv);

}  // namespace orv

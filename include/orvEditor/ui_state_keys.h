// The state keys whose element values changed since the UI state file was last written.
#pragma once

#include <string>
#include <unordered_set>

// Filled by the value elements on a change; the UI state writer empties it after a write.
extern std::unordered_set<std::string> g_changedStateKeys;

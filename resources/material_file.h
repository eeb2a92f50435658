// Material files: Lua chunks returning a table, each run in a fresh state with only the
// base library and loaded as text. Failures are written to the standard error stream.
#pragma once

#include <optional>
#include <string>

#include "orvResources/material.h"

namespace orv::res {

// Reads a material file on the disk; "name" falls back to the file stem. Empty on failure.
std::optional<M_Material> ReadMaterialFromDisk(const std::string& path);
// Reads a material file from the archives; "name" falls back to the path as given.
std::optional<M_Material> ReadMaterialFromArchive(const std::string& path);

}  // namespace orv::res

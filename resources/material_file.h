// Material files: Lua chunks returning a table, each run as text in a fresh data state
// with only the base library, under the Lua layer's instruction budget and memory cap.
// Failures are written to the standard error stream. Also the plain-text material lists.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvLua/state.h"
#include "orvResources/material.h"

namespace orv::res {

// Reads the material file at path on the disk, where "name" falls back to the file stem;
// when nothing is at path on the disk, from the archives (see ReadMaterialFromArchive).
// Empty on failure.
std::optional<M_Material> ReadMaterialFromDiskOrArchive(const std::string& path,
                                                        const orvlua::DataLimits& limits);
// Reads a material file from the archives; "name" falls back to the path as given.
std::optional<M_Material> ReadMaterialFromArchive(const std::string& path, const orvlua::DataLimits& limits);
// Reads the bytes of the material file at path; "name" falls back to the path as given.
std::optional<M_Material> ReadMaterialFromBytes(std::string_view bytes, const std::string& path,
                                                const orvlua::DataLimits& limits);

// The material file paths of a plain-text list, one per line, in order: each line loses its
// leading and trailing blanks, tabs, carriage returns and line feeds, then every '"' and ','
// anywhere; what remains counts when its extension is exactly ".mat". A file that cannot be
// read whole (see orv::ReadRegularFile) lists nothing.
std::vector<std::string> ReadMaterialList(const std::string& listPath);

}  // namespace orv::res

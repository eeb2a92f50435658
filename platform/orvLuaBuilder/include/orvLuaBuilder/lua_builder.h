// The Lua-loader library: lists read from Lua files that return a list of strings,
// e.g. return { "materials/brick.mat", "materials/wood.mat" }.
#pragma once

#include <string>
#include <vector>

namespace orvlb {

// The material file paths listed in listPath, in list order; empty (reported) on failure.
std::vector<std::string> LoadMaterialsFromLua(const std::string& listPath);
// The UI texture names listed in listPath, in list order; empty (reported) on failure.
std::vector<std::string> LoadTextureListFromLua(const std::string& listPath);

}  // namespace orvlb

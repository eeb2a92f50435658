// The Lua-loader library: lists read from Lua files that return a list of strings,
// e.g. return { "materials/brick.mat", "materials/wood.mat" }, and the tutorial tables,
// read from files that return a list of steps, e.g. return { { text = "Load", icon = "load" } }.
#pragma once

#include <string>
#include <vector>

#include "orvLua/ref.h"

namespace orvlb {

// A bare "scripts/..." or "configs/..." path is read from "../scripts/..." or
// "../configs/..." on disk, the folders beside the program's bin/.
// The material file paths listed in listPath (archives first, then the disk), in list
// order; empty (reported) on failure.
std::vector<std::string> LoadMaterialsFromLua(const std::string& listPath);
// The UI texture names listed in listPath (the disk copy the editor rewrites first, then
// the archives), in list order; empty (reported) on failure.
std::vector<std::string> LoadTextureListFromLua(const std::string& listPath);

// The tutorial tables, indexed by step from 1: each entry a plain table holding the string
// fields "text" and "icon" that its file gave (other fields and values are dropped), with no
// metatables. Not valid before a load, nor after a failed one. They live in a Lua state of
// this library: read them through their own L().
extern orvlua::Ref tutorialTable;
extern orvlua::Ref tutorialStep;

// Load path (archives first, then the disk; a bare "scripts/..." path is read from
// "../scripts/..." on disk) into tutorialTable / tutorialStep. The file runs as text in a
// fresh state with only the base library. False, reported, and the table invalid on failure.
bool LoadTutorialTextLua(const std::string& path);
bool LoadTutorialStepLua(const std::string& path);

}  // namespace orvlb

// The panel file: the whole canvas as a Lua chunk that assigns one global table, panels,
// with button styles embedded, and the UI texture list that the button styles name.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

struct UIPanel;

// Where the UI Editor's "Save" and "Load" keep the canvas; start-up reads the same file as
// "scripts/ui_panel.lua" (this disk copy first, then the archives' copy).
inline constexpr const char* kPanelFilePath = "../scripts/ui_panel.lua";
// The disk copy of the "configs/ui_textures.lua" list the texture service loads.
inline constexpr const char* kUITextureListPath = "../configs/ui_textures.lua";

// Writes every panel to path whole (a temporary file renamed over it), then adds the
// button styles' textures to the UI texture list. A failed write reports
// "Cannot open file for writing: " + path on standard error, keeps the old file and gives false.
bool SaveCanvasPanels(const std::string& path);
// Replaces the canvas with the panels of the file at path (the disk copy, where a bare
// "scripts/..." lives in "../scripts/...", else the archives' copy), clearing the selection;
// true then. Any failure is reported on standard error and leaves the canvas as it was.
// Never throws.
bool LoadCanvasPanels(const std::string& path);

// True when the canvas's design differs from what it was at the last save or load.
bool CanvasHasUnsavedChanges();
// Takes the canvas's design as it is now as the saved one.
void MarkCanvasSaved();

// The text SaveCanvasPanels writes for these panels.
std::string PanelFileText(const std::vector<UIPanel>& panels);

// What LoadCanvasPanels does with a file's bytes (chunkName names them in messages): true
// when the canvas now holds text's panels.
bool LoadCanvasPanelsFromText(std::string_view text, const std::string& chunkName);

// "x, y, z" as three floats: exactly three comma-separated parts, each a complete number;
// throws std::invalid_argument naming the text otherwise.
std::array<float, 3> ParseVec3Text(const std::string& text);

// The panel file: every canvas panel with its elements, written and read as a Lua chunk.
#pragma once

#include <string>

void SaveCanvasPanels(const std::string& path);
void LoadCanvasPanels(const std::string& path);

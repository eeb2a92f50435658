// Saves what the current OpenGL context last drew as a PNG file.
#pragma once

#include <string>

// Reads the back buffer (width x height pixels) and writes it to path as a PNG, whole
// or not at all; false, with the file untouched, when it cannot be written.
bool SaveScreenshot(const std::string& path, int width, int height);

// Stand-ins for the panel file until its writer and reader are built into the library:
// weak, so the real definitions replace them without a change here. Remove with them.
#include <iostream>

#include "orvEditor/panel_file.h"

__attribute__((weak)) void SaveCanvasPanels(const std::string& path) {
    std::cerr << "[UI] panel file not available: " << path << " not saved" << std::endl;
}

__attribute__((weak)) void LoadCanvasPanels(const std::string& path) {
    std::cerr << "[UI] panel file not available: " << path << " not loaded" << std::endl;
}

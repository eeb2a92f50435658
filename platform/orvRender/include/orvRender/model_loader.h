// The renderer's model loading and its content-browser navigation panel, as the editor's
// frame calls them. The stand-in loads and draws nothing; it counts the calls.
#pragma once

#include <string>

// Loads models the user picks into the scene.
class ModelLoader {
public:
    // One model (counted).
    static void InlineLoad();
    // Several models at once (counted).
    static void InlineLoadMulti();
};

// The renderer's folder navigation beside the editor's content browser.
class ContentBrowser {
public:
    // Draws the navigation panel for this frame (counted).
    void DrawNavigationPanel();
};

namespace orvrender {
// How often "InlineLoad", "InlineLoadMulti" or "DrawNavigationPanel" ran since the last reset.
int CallCount(const std::string& operation);
// Every count back to zero.
void ResetCallCounts();
}  // namespace orvrender

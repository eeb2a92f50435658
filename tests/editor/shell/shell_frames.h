// Test support for the shell's windows: scripted headless frames on the editor's own UI
// context, the text a frame drew, and windows looked up by name after a frame.
#pragma once

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "orvEditor/editor_globals.h"
#include "orvRender/default_ui_context.h"

// Dear ImGui 1.86 has no comparison of vectors; tests compare positions and sizes.
inline bool operator==(const ImVec2& a, const ImVec2& b) {
    return a.x == b.x && a.y == b.y;
}
inline void PrintTo(const ImVec2& v, std::ostream* out) {
    *out << "(" << v.x << ", " << v.y << ")";
}

namespace shelltest {

using orvrender::HeadlessInput;

inline std::string DrawnText();

class ShellFrames {
public:
    ShellFrames() { Context().Create(); }
    ~ShellFrames() { Context().Destroy(); }
    ShellFrames(const ShellFrames&) = delete;
    ShellFrames& operator=(const ShellFrames&) = delete;

    static DefaultUIContext& Context() { return static_cast<DefaultUIContext&>(*g_UIContext); }

    // One frame with input; returns the text the frame drew (see DrawnText).
    std::string Frame(const HeadlessInput& input, const std::function<void()>& draw) {
        Context().SetFrameInput(input);
        const bool clean = orvrender::RunUIFrame(*g_UIContext, [&] {
            draw();
            g_UIContext->End();
        });
        EXPECT_TRUE(clean) << "the frame threw";
        return DrawnText();
    }

    // A click at pos over three frames (hover, press, release); the text of the last frame.
    std::string Click(ImVec2 pos, const std::function<void()>& draw, int button = 0) {
        HeadlessInput input;
        input.mousePos = pos;
        Frame(input, draw);
        input.mouseDown[button] = true;
        Frame(input, draw);
        input.mouseDown[button] = false;
        return Frame(input, draw);
    }

    // Presses and releases one key (1.89 code) over two frames, typing nothing.
    void Key(int key, const std::function<void()>& draw) {
        HeadlessInput input;
        input.keysDown = {key};
        Frame(input, draw);
        Frame(HeadlessInput{}, draw);
    }
};

// The characters the last frame drew with the screen position of each, window by window
// in draw order, read back from the glyph quads of every drawn window (spaces draw
// nothing, so they are missing). Text that items clipped away is not there.
struct DrawnGlyphs {
    std::string text;
    std::vector<ImVec2> positions;  // top-left corner of each character's quad

    // A point inside the first drawn occurrence of text (without spaces); (-1, -1) if none.
    ImVec2 Find(const std::string& needle) const {
        const std::size_t at = text.find(needle);
        if (at == std::string::npos) return ImVec2(-1, -1);
        return ImVec2(positions[at].x + 2, positions[at].y + 4);
    }
};

inline DrawnGlyphs Drawn(const std::string& windowPrefix = "") {
    const ImFont* font = ImGui::GetFont();
    std::map<std::pair<float, float>, ImWchar> glyphAt;
    for (const ImFontGlyph& glyph : font->Glyphs)
        if (glyph.Visible) glyphAt[{glyph.U0, glyph.V0}] = static_cast<ImWchar>(glyph.Codepoint);
    DrawnGlyphs drawn;
    for (const ImGuiWindow* window : GImGui->Windows) {
        if (!window->Active || window->Hidden) continue;
        if (std::string(window->Name).rfind(windowPrefix, 0) != 0) continue;
        for (const ImDrawVert& vertex : window->DrawList->VtxBuffer) {
            const auto found = glyphAt.find({vertex.uv.x, vertex.uv.y});
            if (found == glyphAt.end() || found->second >= 128) continue;
            drawn.text += static_cast<char>(found->second);
            drawn.positions.push_back(vertex.pos);
        }
    }
    return drawn;
}

inline std::string DrawnText() {
    return Drawn().text;
}

// The window whose name is name, or for a child the first whose name starts with
// "<parent>/<name>_"; null when there is none.
inline ImGuiWindow* FindWindow(const std::string& name) {
    for (ImGuiWindow* window : GImGui->Windows) {
        const std::string own = window->Name;
        if (own == name || own.rfind(name + "_", 0) == 0) return window;
    }
    return nullptr;
}

// True when the window was drawn in the last frame.
inline bool WasDrawn(const std::string& name) {
    const ImGuiWindow* window = FindWindow(name);
    return window && window->Active;
}

inline bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

}  // namespace shelltest

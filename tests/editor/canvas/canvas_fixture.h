// Canvas tests: the editor's UI context in headless mode, an empty canvas per test, and
// scripted frames that draw every panel as the editor frame does.
#pragma once

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "orvEditor/canvas_ui.h"
#include "orvEditor/editor_globals.h"
#include "orvEditor/editor_variables.h"
#include "orvEditor/label_localization.h"
#include "orvEditor/ui_state_keys.h"
#include "orvRender/default_ui_context.h"

namespace orv::test {

class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        Context().Create();
        ResetCanvas();
        EditorMode() = false;
    }
    void TearDown() override {
        ResetCanvas();
        g_UIScale = 1.0f;
        Context().Destroy();
    }

    static DefaultUIContext& Context() { return *static_cast<DefaultUIContext*>(g_UIContext); }
    static bool& EditorMode() { return GetRegisteredVar<bool>("ui_editor_mode"); }

    // A panel at (x, y) of w x h holding the given elements, appended to panels.
    static UIPanel& AddPanel(const std::string& name, ImVec2 pos, ImVec2 size) {
        UIPanel panel;
        panel.name = name;
        panel.id = name;
        panel.position = pos;
        panel.size = size;
        panels.push_back(std::move(panel));
        return panels.back();
    }
    template <class E>
    static E& AddElement(UIPanel& panel, const std::string& id, ImVec2 pos, ImVec2 size) {
        auto element = std::make_unique<E>();
        element->id = id;
        element->position = pos;
        element->size = size;
        E& made = *element;
        panel.elements.push_back(std::move(element));
        return made;
    }

    // One frame with the current input; extra runs inside the frame after the panels.
    bool Frame(const std::function<void()>& extra = [] {}) {
        Context().SetFrameInput(input);
        const bool clean = orvrender::RunUIFrame(*g_UIContext, [&] {
            ImVec2 scale = canvasScale, origin = canvasOrigin;
            g_canvas.DrawAllPanels(scale, origin);
            extra();
            g_UIContext->End();
        });
        input.wheel = 0.0f;
        input.typed.clear();
        return clean;
    }
    // Mouse to at, then a few frames so new windows settle and hover is known.
    void MoveTo(ImVec2 at, int frames = 1) {
        input.mousePos = at;
        for (int i = 0; i < frames; ++i) Frame();
    }
    void Press(int button = 0) {
        input.mouseDown[button] = true;
        Frame();
    }
    void Release(int button = 0) {
        input.mouseDown[button] = false;
        Frame();
    }
    // Hover, press and release at.
    void Click(ImVec2 at, int button = 0) {
        MoveTo(at, 2);
        Press(button);
        Release(button);
    }

    // The window ImGui keeps for a panel title.
    static ImGuiWindow* Window(const char* title) { return ImGui::FindWindowByName(title); }

    orvrender::HeadlessInput input;
    ImVec2 canvasScale{1.0f, 1.0f};
    ImVec2 canvasOrigin{0.0f, 0.0f};

private:
    static void ResetCanvas() {
        panels.clear();
        g_canvas.freeElements.clear();
        g_canvas.selectedPanel = g_canvas.selectedElement = -1;
        g_changedStateKeys.clear();
        g_labelTranslations.clear();
    }
};

// Whether the window's draw list holds a vertex of that colour.
inline bool DrawsColor(const ImGuiWindow* window, ImU32 color) {
    if (!window) return false;
    for (const ImDrawVert& vertex : window->DrawList->VtxBuffer)
        if (vertex.col == color) return true;
    return false;
}

}  // namespace orv::test

// The three input callbacks the renderer calls: the active tool sees each event first, then the
// gizmo. They run inside GLFW's C code, so nothing thrown may leave them.
#include "orvEditor/input_callbacks.h"

#include <exception>
#include <string>

#include "../registry/clear_triangles_registration.h"
#include "orvCore/logger.h"
#include "orvEditor/editor_globals.h"
#include "orvEditor/gizmo_drag.h"
#include "orvLua/unwind.h"
#include "orvModelCreator/tool_state.h"
#include "orvRender/input_callbacks.h"

namespace {

constexpr const char* kSourceFile = "input_callbacks.cpp";
constexpr int kRelease = 0;  // GLFW's action numbering

// Runs step, logging instead of letting an exception out of the callback.
template <class Step>
void Guarded(const char* what, Step&& step) {
    try {
        step();
    } catch (const std::exception& e) {
        LOG.Error(std::string("[Input] ") + what + " failed: " + e.what(), 0, kSourceFile, __LINE__);
    } catch (...) {
        if (orvlua::IsLuaUnwind()) throw;
        LOG.Error(std::string("[Input] ") + what + " failed with a non-standard exception", 0, kSourceFile,
                  __LINE__);
    }
}

// Hands the event to the active tool's handler when the tool is enabled and has one.
template <class Handler, class... Args>
void ForwardToTool(Handler Tool::*handler, Args... args) {
    Guarded("the active tool", [&] {
        if (activeTool != nullptr && activeTool->enabled && activeTool->*handler)
            (activeTool->*handler)(args...);
    });
}

}  // namespace

void onMouseMove(double x, double y) {
    ForwardToTool(&Tool::onMouseMove, x, y);
    Guarded("the gizmo's mouse move", [&] { GizmoMouseMove(x, y); });
}

void onMouseClick(int button, int action, int mods) {
    ForwardToTool(&Tool::onMouseClick, button, action, mods);
    Guarded("the gizmo's mouse click", [&] { GizmoMouseClick(button, action); });
}

void onKey(int key, int scancode, int action, int mods) {
    // Keys typed into a text field are not tool shortcuts; releases still reach the tool, so
    // it never holds a key the user let go.
    const ImGuiIO* io = g_UIContext ? g_UIContext->GetIO() : nullptr;
    if (action != kRelease && io && io->WantTextInput) return;
    ForwardToTool(&Tool::onKey, key, scancode, action, mods);
}

void InitTool() {
    RegisterInputCallbacks({onMouseMove, onMouseClick, onKey});
}

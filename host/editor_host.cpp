// The host's editor driver (see editor_host.h).
#include "editor_host.h"

#include <GLFW/glfw3.h>

#include <exception>
#include <string>

#include "orvCore/logger.h"
#include "orvEditor/ui_editor.h"
#include "orvLua/unwind.h"
#include "orvRender/default_ui_context.h"
#include "orvRender/input_callbacks.h"
#include "orvRender/render_globals.h"
#include "ui_textures.h"

namespace {

constexpr const char* kSourceFile = "editor_host.cpp";

void LogEscaped(const std::string& where, const std::exception* e) {
    try {
        LOG.Error("[Host] " + where +
                      (e ? std::string(" failed: ") + e->what()
                         : std::string(" failed with a non-standard exception")),
                  0, kSourceFile, __LINE__);
    } catch (...) {
        if (orvlua::IsLuaUnwind()) throw;
    }
}

// Runs step; false, with what it threw logged, when it threw.
template <class Step>
bool Guarded(const char* where, Step&& step) {
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        LogEscaped(where, &e);
    } catch (...) {
        if (orvlua::IsLuaUnwind()) throw;
        LogEscaped(where, nullptr);
    }
    return false;
}

// GLFW calls these from its C code and outside the UI frame (while polling events).
void InstallInputCallbacks(GLFWwindow* window) {
    glfwSetKeyCallback(window, [](GLFWwindow*, int key, int scancode, int action, int mods) {
        Guarded("key callback", [&] {
            if (const auto onKey = GetInputCallbacks().onKey) onKey(key, scancode, action, mods);
        });
    });
    glfwSetMouseButtonCallback(window, [](GLFWwindow*, int button, int action, int mods) {
        Guarded("mouse button callback", [&] {
            if (const auto onMouseClick = GetInputCallbacks().onMouseClick)
                onMouseClick(button, action, mods);
        });
    });
    glfwSetCursorPosCallback(window, [](GLFWwindow*, double x, double y) {
        Guarded("cursor callback", [&] {
            if (const auto onMouseMove = GetInputCallbacks().onMouseMove) onMouseMove(x, y);
        });
    });
}

}  // namespace

EditorHost::EditorHost(DefaultUIContext& hostContext, GLFWwindow* hostWindow)
    : context(hostContext), window(hostWindow), textures(std::make_unique<UITextures>(window != nullptr)) {
    if (window != nullptr) {
        InstallInputCallbacks(window);
        context.UseWindow(window);
    }
    editor = std::make_unique<UIEditor>();
}

EditorHost::~EditorHost() {
    editor.reset();  // before the textures its panels show
}

bool EditorHost::Start() {
    Guarded("UI texture load", [&] { textures->Load(); });
    return Guarded("editor start-up", [&] { editor->InitEditor(); });
}

bool EditorHost::Frame() {
    // SCR_WIDTH and SCR_HEIGHT are in the UI's display units, as the overlays project into them.
    if (window != nullptr) {
        glfwGetWindowSize(window, &SCR_WIDTH, &SCR_HEIGHT);
    } else {
        const ImVec2 display = context.GetScreenSize();
        SCR_WIDTH = static_cast<int>(display.x);
        SCR_HEIGHT = static_cast<int>(display.y);
    }
    if (SCR_WIDTH > 0 && SCR_HEIGHT > 0)
        camera.aspect = static_cast<float>(SCR_WIDTH) / static_cast<float>(SCR_HEIGHT);
    const bool clean = Guarded("frame", [&] { editor->DrawEventTick(); });
    context.EndFrame();
    return clean;
}

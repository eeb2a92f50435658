// The GLFW cursor controller and the renderer's cursor global.
#include "orvRender/cursor_controller.h"

#include <GLFW/glfw3.h>
#include <imgui.h>

namespace {

// Hides, shows and moves the GLFW cursor through one shared controller, and keeps ImGui from
// undoing a hidden cursor by switching its cursor changes off and on.
void AllowImGuiCursorChanges(bool allow) {
    if (ImGui::GetCurrentContext() == nullptr) return;
    ImGuiIO& io = ImGui::GetIO();
    if (allow)
        io.ConfigFlags &= ~ImGuiConfigFlags_NoMouseCursorChange;
    else
        io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
}

}  // namespace

void GlfwCursorController::SetWindow(GLFWwindow* target) {
    window = target;
}

void GlfwCursorController::Hide() {
    hidden = true;
    // Without this, ImGui's GLFW back end would make the cursor visible again on its next frame.
    AllowImGuiCursorChanges(false);
    if (window) glfwSetInputMode(window, GLFW_CURSOR, GLFW_CURSOR_HIDDEN);
}

void GlfwCursorController::Show() {
    hidden = false;
    if (window) glfwSetInputMode(window, GLFW_CURSOR, GLFW_CURSOR_NORMAL);
    AllowImGuiCursorChanges(true);
}

bool GlfwCursorController::IsHidden() const {
    return hidden;
}

void GlfwCursorController::GetPosition(double& x, double& y) {
    // Without a window the position reads as (0, 0).
    x = y = 0.0;
    if (window) glfwGetCursorPos(window, &x, &y);
}

void GlfwCursorController::SetPosition(double x, double y) {
    if (window) glfwSetCursorPos(window, x, y);
}

GlfwCursorController& RendererCursor() {
    static GlfwCursorController cursor;
    return cursor;
}

// Going through the function ensures the controller exists before its address is taken.
ICursorController* g_CursorController = &RendererCursor();

// How window input reaches the editor: the callbacks it registers, called with GLFW's
// numbering (button 0 left; action 0 release, 1 press, 2 repeat), and the cursor it reads.
#pragma once

#include <glm/vec2.hpp>

// The editor's input entry points; an unset one is skipped.
struct InputCallbacks {
    void (*onMouseMove)(double x, double y) = nullptr;
    void (*onMouseClick)(int button, int action, int mods) = nullptr;
    void (*onKey)(int key, int scancode, int action, int mods) = nullptr;
};

// Replaces the callbacks window input goes to.
void RegisterInputCallbacks(const InputCallbacks& callbacks);
// The callbacks last registered (all unset at load).
const InputCallbacks& GetInputCallbacks();
// The cursor position in window pixels through g_CursorController; (0, 0) when it is null.
glm::vec2 GetCursorPosition();

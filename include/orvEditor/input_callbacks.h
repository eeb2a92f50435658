// The editor's window-input callbacks (GLFW numbering). Each event reaches the active model tool
// first, then the gizmo; nothing thrown by either leaves a callback (it is logged).
#pragma once

void onMouseMove(double x, double y);
void onMouseClick(int button, int action, int mods);
void onKey(int key, int scancode, int action, int mods);

// Registers the three callbacks with the renderer.
void InitTool();

// The renderer globals, in the order they are built.
#include "orvRender/render_globals.h"

IProgressReporter* g_ProgressReporter = nullptr;
IToastReporter* g_ToastReporter = nullptr;
Scene* g_scene = nullptr;
Camera camera;
int SCR_WIDTH = 1280;
int SCR_HEIGHT = 720;
ImFont* ui_Font = nullptr;

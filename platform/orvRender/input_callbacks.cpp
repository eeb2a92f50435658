// The registered input callbacks and the cursor position the editor reads on a click.
#include "orvRender/input_callbacks.h"

#include "orvRender/cursor_controller.h"

namespace {
InputCallbacks g_inputCallbacks;
}  // namespace

void RegisterInputCallbacks(const InputCallbacks& callbacks) {
    g_inputCallbacks = callbacks;
}

const InputCallbacks& GetInputCallbacks() {
    return g_inputCallbacks;
}

glm::vec2 GetCursorPosition() {
    if (g_CursorController == nullptr) return {0.0f, 0.0f};
    double x = 0.0, y = 0.0;
    g_CursorController->GetPosition(x, y);
    return {static_cast<float>(x), static_cast<float>(y)};
}

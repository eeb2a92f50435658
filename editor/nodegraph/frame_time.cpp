// The frame time of graph timers and the event runtime.
#include "orvEditor/frame_time.h"

#include "orvEditor/editor_globals.h"

namespace {

constexpr float kFallbackDeltaTime = 0.016f;

// The UI context's delta time, or 0 while there is no context or IO record.
float UIContextDeltaTime() {
    if (g_UIContext == nullptr) return 0.0f;
    const ImGuiIO* io = g_UIContext->GetIO();
    return io ? io->DeltaTime : 0.0f;
}

}  // namespace

float GetFrameDeltaTime() {
    const float dt = UIContextDeltaTime();
    return dt > 0.0f ? dt : kFallbackDeltaTime;
}

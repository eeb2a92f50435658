// The editor's progress and toast reporters for the renderer and the model-tool library:
// one centred progress overlay, and queued messages shown one at a time with a fade.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "orvModelCreator/reporters.h"
#include "orvRender/render_globals.h"

struct ImVec2;

// Both libraries' progress interfaces over the one progress overlay.
class UIProgressReporter final : public IProgressReporter, public IModelCreatorProgressReporter {
public:
    // Shows the overlay; a positive timeout (seconds) hides it on the first draw at or past
    // it, any other timeout keeps it up until Hide or Update.
    void Show(float progress, const std::string& text, float timeout) override;
    // Shows the overlay with progress, keeps the text when text is empty, cancels a timeout.
    void Update(float progress, const std::string& text) override;
    void Hide() override;
    // Draws the overlay for this frame (the libraries call it, never the editor frame).
    void Draw() override;
};

// How long a toast shows when its duration is not a finite positive number (seconds).
inline constexpr float kDefaultToastSeconds = 3.0f;

// Both libraries' toast interfaces over the one toast queue.
class UIToastReporter final : public IToastReporter, public IModelCreatorToastReporter {
public:
    // Queues text to be shown for duration seconds after the toasts before it; a duration
    // that is not a finite positive number gives kDefaultToastSeconds.
    void Push(const std::string& text, float duration) override;
    // DrawToasts at offset (20, 40) with the maximum size (600, 300).
    void Draw() override;
};

// The state behind every progress reporter.
struct ProgressBarWindow {
    float progress = 0.0f;  // fill fraction as the caller gives it
    bool visible = false;
    std::string text;
    bool hasTimeout = false;
    std::int64_t deadline = 0;  // steady-clock nanoseconds

    // The one instance, built on first use.
    static ProgressBarWindow& Instance();
    // Nanoseconds of the steady clock; tests may point it elsewhere.
    static std::int64_t (*steadyNow)();

    // The centred 400 x 150 overlay with text and bar while visible; hides it once the
    // deadline has passed.
    void Draw();
};

// One queued message; startTime is UI-context seconds, 0 while queued.
struct Toast {
    std::string text;
    float startTime = 0.0f;
    float duration = 0.0f;
    bool active = false;
};

// Toasts in arrival order, and the one on screen (inactive when none is).
extern std::deque<Toast> g_toastQueue;
extern Toast g_currentToast;

// Shows the current toast, taking the next queued one when there is none; fades in over
// 0.3 s and out over the last 0.5 s. Nothing without a UI context.
void DrawToasts(const ImVec2& offset, const ImVec2& maxSize);

// The instances the editor installs in the libraries' reporter slots.
extern UIProgressReporter g_UIProgressReporter;
extern UIToastReporter g_UIToastReporter;

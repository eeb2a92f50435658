// Progress overlay and toasts: the reporters the engine libraries call on the UI thread.
#include "orvEditor/reporters.h"

#include <chrono>
#include <cmath>

#include "orvEditor/editor_globals.h"

std::deque<Toast> g_toastQueue;
Toast g_currentToast;
UIProgressReporter g_UIProgressReporter;
UIToastReporter g_UIToastReporter;

namespace {

constexpr float kOverlayWidth = 400.0f;
constexpr float kOverlayHeight = 150.0f;
constexpr float kBarWidth = kOverlayWidth - 40.0f;
constexpr int kCondAlways = 1;
constexpr int kOverlayFlags = 0x217f;
constexpr int kToastFlags = 0xc116b;
constexpr float kFadeIn = 0.3f;
constexpr float kFadeOut = 0.5f;
// A timeout beyond this (about 30 years) is taken as this, so the deadline stays in range.
constexpr double kMaxTimeoutMs = 1e12;

std::int64_t SteadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

float ToastAlpha(float elapsed, float duration) {
    if (elapsed < kFadeIn) return elapsed / kFadeIn;
    if (elapsed > duration - kFadeOut) return 1.0f - (elapsed - (duration - kFadeOut)) * 2.0f;
    return 1.0f;
}

}  // namespace

std::int64_t (*ProgressBarWindow::steadyNow)() = SteadyNanoseconds;

ProgressBarWindow& ProgressBarWindow::Instance() {
    static ProgressBarWindow instance;
    return instance;
}

void ProgressBarWindow::Draw() {
    if (!visible) return;
    if (hasTimeout && steadyNow() >= deadline) {
        visible = false;
        hasTimeout = false;
        return;
    }
    IUIContext* ui = g_UIContext;
    const ImGuiIO* io = ui ? ui->GetIO() : nullptr;
    if (!io) return;
    const ImVec2 size(kOverlayWidth, kOverlayHeight);
    ui->SetNextWindowPos(
        ImVec2((io->DisplaySize.x - kOverlayWidth) * 0.5f, (io->DisplaySize.y - kOverlayHeight) * 0.5f),
        kCondAlways);
    ui->SetNextWindowSize(size, kCondAlways);
    ui->SetNextWindowSizeConstraints(size, size);
    ui->SetNextWindowBgAlpha(1.0f);
    ui->PushStyleVar(ImGuiStyleVar_Alpha, 1.0f);
    ui->PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    if (ui->Begin("__ProgressOverlay__", nullptr, kOverlayFlags)) {
        if (!text.empty()) {
            const float width = ui->CalcTextSize(text.c_str()).x;
            ui->SetCursorPosX((kOverlayWidth - width) * 0.5f);
            ui->TextUnformatted(text.c_str());
        }
        ui->Spacing();
        ui->SetCursorPosX((kOverlayWidth - kBarWidth) * 0.5f);
        ui->ProgressBar(progress, ImVec2(kBarWidth, 30.0f));
    }
    ui->End();
    ui->PopStyleVar(2);
}

void UIProgressReporter::Show(float progress, const std::string& text, float timeout) {
    ProgressBarWindow& window = ProgressBarWindow::Instance();
    window.progress = progress;
    window.text = text;
    window.visible = true;
    window.hasTimeout = timeout > 0.0f;
    if (window.hasTimeout) {
        double ms = static_cast<double>(timeout) * 1000.0;
        if (ms > kMaxTimeoutMs) ms = kMaxTimeoutMs;
        window.deadline = ProgressBarWindow::steadyNow() + static_cast<std::int64_t>(ms) * 1'000'000;
    }
}

void UIProgressReporter::Update(float progress, const std::string& text) {
    ProgressBarWindow& window = ProgressBarWindow::Instance();
    window.progress = progress;
    if (!text.empty()) window.text = text;
    window.visible = true;
    window.hasTimeout = false;
}

void UIProgressReporter::Hide() {
    ProgressBarWindow& window = ProgressBarWindow::Instance();
    window.visible = false;
    window.hasTimeout = false;
}

void UIProgressReporter::Draw() {
    ProgressBarWindow::Instance().Draw();
}

void UIToastReporter::Push(const std::string& text, float duration) {
    // A NaN or endless duration would never expire and hold back every later toast.
    const bool usable = std::isfinite(duration) && duration > 0.0f;
    g_toastQueue.push_back(Toast{text, 0.0f, usable ? duration : kDefaultToastSeconds, true});
}

void UIToastReporter::Draw() {
    DrawToasts(ImVec2(20.0f, 40.0f), ImVec2(600.0f, 300.0f));
}

void DrawToasts(const ImVec2& offset, const ImVec2& maxSize) {
    IUIContext* ui = g_UIContext;
    if (!ui) return;
    const float now = static_cast<float>(ui->GetTime());
    if (!g_currentToast.active) {
        if (g_toastQueue.empty()) return;
        g_currentToast = std::move(g_toastQueue.front());
        g_toastQueue.pop_front();
        if (!g_currentToast.active) return;
        g_currentToast.startTime = now;
    }
    const float elapsed = now - g_currentToast.startTime;
    if (elapsed > g_currentToast.duration) {
        g_currentToast.active = false;
        return;
    }
    const float alpha = ToastAlpha(elapsed, g_currentToast.duration);
    const float s = g_UIScale;
    ui->PushStyleVar(ImGuiStyleVar_WindowRounding, 2.0f * s);
    ui->PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(12.0f * s, 6.0f * s));
    ui->PushStyleColor(ImGuiCol_Text, ImVec4(1.0f, 0.8f, 0.1f, alpha));
    ui->SetNextWindowSizeConstraints(ImVec2(0, 0), ImVec2(maxSize.x * s, maxSize.y * s));
    const ImVec2 screen = ui->GetScreenSize();
    ui->SetNextWindowPos(
        ImVec2((screen.x - maxSize.x * s) * 0.8f + offset.x * s, (offset.y + 20.0f) * s + 20.0f * s),
        kCondAlways);
    ui->SetNextWindowBgAlpha(alpha * 0.92f);
    if (ui->BeginWindow("##ToastBottomLeft", kToastFlags)) {
        ui->TextUnformatted(g_currentToast.text.c_str());
        ui->EndWindow();
    }
    ui->PopStyleColor(1);
    ui->PopStyleVar(2);
}

// DefaultUIContext: IUIContext over Debian's Dear ImGui 1.86. ImGui asserts on every
// unbalanced Begin/End or Push/Pop and an assertion ends the process, so the structural
// calls check the stacks first and a frame left unbalanced is closed before rendering.
#include "orvRender/default_ui_context.h"

#include <GLFW/glfw3.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui_internal.h>

#include <cfloat>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "orvCore/logger.h"
#include "orvCore/platform_helpers.h"
#include "orvLua/unwind.h"
#include "orvRender/cursor_controller.h"
#include "orvRender/imgui_keys.h"
#include "orvRender/render_globals.h"

namespace {

// Runs a user interface on ImGui's single global context, either in a GLFW window with OpenGL or
// headless with input handed in. UseWindow comes before Create, which builds the context and font;
// then BeginFrame, the drawing calls, EndFrame and DrawUI repeat, with RunUIFrame keeping that
// order when drawing throws. Most methods forward straight to ImGui. Those that end or pop
// something first compare ImGui's stacks with their sizes at the current window's begin, and log a
// warning instead of letting ImGui assert. Font changes asked for inside a frame wait for the next
// BeginFrame.
constexpr const char* kSourceFile = "default_ui_context.cpp";
constexpr const char* kRootWindow = "##OrvaneRoot";
// The root covers the whole display, so it must stay behind: without NoBringToFrontOnFocus a click
// on it would raise it over the editor's windows.
constexpr int kRootWindowFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                 ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                                 ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoNavFocus;
// The size at scale 1; LoadFont multiplies it, so scale 1.5 gives 24 pixels.
constexpr float kFontPixels = 16.0f;
// Hovered flags this ImGui knows; 1.89's later bits (1024 and up) would be misread.
constexpr int kKnownHoveredFlags =
    ImGuiHoveredFlags_ChildWindows | ImGuiHoveredFlags_RootWindow | ImGuiHoveredFlags_AnyWindow |
    ImGuiHoveredFlags_NoPopupHierarchy | ImGuiHoveredFlags_AllowWhenBlockedByPopup |
    ImGuiHoveredFlags_AllowWhenBlockedByActiveItem | ImGuiHoveredFlags_AllowWhenOverlapped |
    ImGuiHoveredFlags_AllowWhenDisabled;

void Warn(const std::string& message) {
    // __LINE__ is this line for every warning, so the message text has to tell the callers apart.
    LOG.Warning("[UI] " + message, 0, kSourceFile, __LINE__);
}

// ImGui's recovery messages are its own texts, formatted by ImGui.
void LogRecovery(void*, const char* fmt, ...) {
    char text[512];
    va_list args;
    va_start(args, fmt);
    // vsnprintf cuts a longer message to 511 characters and still terminates it.
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    Warn(std::string("recovered: ") + text);
}

// NewFrame sets WithinFrameScope and Render clears it. The null test lets callers ask before any
// context exists.
bool HaveFrame() {
    return GImGui != nullptr && GImGui->WithinFrameScope;
}

// Needs an open frame, since the window stack has an entry to return only then. The reference
// points into that stack, so do not keep it across a Begin.
ImGuiStackSizes& StacksOnBegin() {
    return GImGui->CurrentWindowStack.back().StackSizesOnBegin;
}

// Each kind has its own ImGui end call, and ImGui asserts when the wrong one is used.
enum class WindowKind { Plain, Child, Popup };

WindowKind KindOf(const ImGuiWindow* window) {
    // Popup is tested first because a window can carry both flags, as a submenu opened from a
    // popup does, and must then end with EndPopup. Modals and combo lists carry the popup flag as
    // well.
    if (window->Flags & ImGuiWindowFlags_Popup) return WindowKind::Popup;
    if (window->Flags & ImGuiWindowFlags_ChildWindow) return WindowKind::Child;
    return WindowKind::Plain;
}

// Pops whatever the current window pushed and did not pop. A stack below its size at the
// window's begin is ImGui's own doing (a combo pops the padding it pushed for its popup).
void RecoverWindowStacks() {
    ImGuiContext& g = *GImGui;
    const ImGuiStackSizes& begin = StacksOnBegin();
    ImGuiStackSizes now;
    now.SetToCurrentState();
    // Only growth counts: with 4 colours at the begin, 6 now is unbalanced and 3 is not. TreeDepth
    // is tested separately because the stack sizes do not include open tree nodes.
    const bool balanced =
        now.SizeOfIDStack <= begin.SizeOfIDStack && now.SizeOfColorStack <= begin.SizeOfColorStack &&
        now.SizeOfStyleVarStack <= begin.SizeOfStyleVarStack &&
        now.SizeOfFontStack <= begin.SizeOfFontStack &&
        now.SizeOfFocusScopeStack <= begin.SizeOfFocusScopeStack &&
        now.SizeOfGroupStack <= begin.SizeOfGroupStack &&
        now.SizeOfItemFlagsStack <= begin.SizeOfItemFlagsStack &&
        now.SizeOfDisabledStack <= begin.SizeOfDisabledStack && g.CurrentWindow->DC.TreeDepth == 0;
    if (balanced) return;
    Warn(std::string("window '") + g.CurrentWindow->Name + "' ends with unpopped pushes");
    // ImGui's recovery does not touch the font stack, so the loop after it pops the leftover
    // fonts.
    ImGui::ErrorCheckEndWindowRecover(LogRecovery, nullptr);
    while (g.FontStack.Size > begin.SizeOfFontStack) ImGui::PopFont();
}

// The stacks must be levelled before the end call, because that call compares them with their
// sizes at the begin and asserts on a difference.
void CloseCurrentWindow() {
    RecoverWindowStacks();
    switch (KindOf(GImGui->CurrentWindow)) {
        case WindowKind::Popup:
            ImGui::EndPopup();
            break;
        case WindowKind::Child:
            ImGui::EndChild();
            break;
        case WindowKind::Plain:
            ImGui::End();
            break;
    }
}

// Closes the innermost open window of the kind a caller's end call means, first closing
// the windows left open inside it. Stack entry 0 is ImGui's implicit window.
void CloseWindowOfKind(WindowKind wanted, const char* call) {
    if (!HaveFrame()) return;
    ImGuiContext& g = *GImGui;
    // Searches from the innermost window outward. With implicit, root, a plain window and a child
    // open, End starts at 3 (the child) and stops at 2. EndChild with only implicit and root open
    // runs down to 0 and is ignored.
    int target = g.CurrentWindowStack.Size - 1;
    while (target > 0 && KindOf(g.CurrentWindowStack[target].Window) != wanted) --target;
    if (target <= 0) {
        Warn(std::string(call) + " without a matching open window: ignored");
        return;
    }
    // Closing removes entries from the top only, so target keeps pointing at the same window
    // throughout the loop.
    while (g.CurrentWindowStack.Size - 1 > target) {
        Warn(std::string(call) + " closes '" + g.CurrentWindow->Name + "' left open");
        CloseCurrentWindow();
    }
    CloseCurrentWindow();
}

// The same key map ImGui's GLFW back end sets, so text fields take editing keys.
void SetGlfwKeyMap(ImGuiIO& io) {
    // Left is ImGui's key, right the index into KeysDown where its state is found. Only headless
    // contexts need this; with a window the back end fills the map.
    const int map[][2] = {{ImGuiKey_Tab, GLFW_KEY_TAB},
                          {ImGuiKey_LeftArrow, GLFW_KEY_LEFT},
                          {ImGuiKey_RightArrow, GLFW_KEY_RIGHT},
                          {ImGuiKey_UpArrow, GLFW_KEY_UP},
                          {ImGuiKey_DownArrow, GLFW_KEY_DOWN},
                          {ImGuiKey_PageUp, GLFW_KEY_PAGE_UP},
                          {ImGuiKey_PageDown, GLFW_KEY_PAGE_DOWN},
                          {ImGuiKey_Home, GLFW_KEY_HOME},
                          {ImGuiKey_End, GLFW_KEY_END},
                          {ImGuiKey_Insert, GLFW_KEY_INSERT},
                          {ImGuiKey_Delete, GLFW_KEY_DELETE},
                          {ImGuiKey_Backspace, GLFW_KEY_BACKSPACE},
                          {ImGuiKey_Space, GLFW_KEY_SPACE},
                          {ImGuiKey_Enter, GLFW_KEY_ENTER},
                          {ImGuiKey_Escape, GLFW_KEY_ESCAPE},
                          {ImGuiKey_KeyPadEnter, GLFW_KEY_KP_ENTER},
                          {ImGuiKey_A, GLFW_KEY_A},
                          {ImGuiKey_C, GLFW_KEY_C},
                          {ImGuiKey_V, GLFW_KEY_V},
                          {ImGuiKey_X, GLFW_KEY_X},
                          {ImGuiKey_Y, GLFW_KEY_Y},
                          {ImGuiKey_Z, GLFW_KEY_Z}};
    for (const auto& entry : map) io.KeyMap[entry[0]] = entry[1];
}

// A 1.89 key code as this ImGui's key index, or -1.
int KeyIndex(int key) {
    // The -1 makes every key query answer false outside a frame.
    if (!HaveFrame()) return -1;
    return orvrender::NativeKeyOf(key);
}

}  // namespace

namespace orvrender {

// Returns false when drawing threw. The frame is still ended and drawn in that case, so windows
// left open by the exception are closed and the next frame starts from balanced stacks.
bool RunUIFrame(IUIContext& context, const std::function<void()>& draw) {
    bool clean = true;
    try {
        context.BeginFrame();
        draw();
    } catch (const std::exception& e) {
        LOG.Error(std::string("[UI] frame aborted: ") + e.what(), 0, kSourceFile, __LINE__);
        clean = false;
    } catch (...) {
        // An exception that carries a Lua unwind has to reach Lua, so it is passed on and not
        // logged as a failure. EndFrame is skipped on this path; the frame stays open until a
        // later BeginFrame or Destroy ends it.
        if (orvlua::IsLuaUnwind()) throw;
        LOG.Error("[UI] frame aborted by a non-standard exception", 0, kSourceFile, __LINE__);
        clean = false;
    }
    context.EndFrame();
    context.DrawUI();
    return clean;
}

}  // namespace orvrender

DefaultUIContext::~DefaultUIContext() {
    Destroy();
}

// Call this before Create and leave the window unchanged until Destroy: Create starts the back
// ends according to this pointer, and Destroy reads it again to decide whether to shut them down.
void DefaultUIContext::UseWindow(GLFWwindow* hostWindow) {
    window = hostWindow;
    RendererCursor().SetWindow(hostWindow);
}

void DefaultUIContext::SetDisplaySize(const ImVec2& size) {
    displaySize = size;
    // With a window the GLFW back end sets the display size each frame, so the stored size matters
    // only for headless use. Before Create it is just kept, and Create copies it.
    if (created && !window) ImGui::GetIO().DisplaySize = size;
}

// Replaces the whole input, including a wheel step or typed text that no frame has consumed yet.
void DefaultUIContext::SetFrameInput(const orvrender::HeadlessInput& next) {
    input = next;
}

bool DefaultUIContext::InFrame() const {
    // The test of created matters because GImGui is global: a frame on a context this object did
    // not create is not its own to end.
    return created && HaveFrame();
}

// Must run outside a frame. Clearing the atlas frees its fonts, so ImFont pointers obtained
// earlier are invalid afterwards.
void DefaultUIContext::LoadFont(float scale) {
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    EmbeddedFont font;
    ReturnTypeFont(font);
    ImFontConfig config;
    config.FontDataOwnedByAtlas = false;  // the bytes belong to the core library
    ui_Font = font.data == nullptr
                  ? nullptr
                  : io.Fonts->AddFontFromMemoryTTF(const_cast<unsigned char*>(font.data),
                                                   static_cast<int>(font.size), kFontPixels * scale, &config);
    // Covers both missing embedded data and a loader that returned null. The default font comes at
    // its own size, so scale has no effect on it.
    if (ui_Font == nullptr) ui_Font = io.Fonts->AddFontDefault();
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    // Called for its side effect: it builds the atlas, which NewFrame requires. Headless contexts
    // have no renderer back end to do that; the pixels themselves are not used here.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
}

// A second call is a no-op, and Create works again after Destroy.
void DefaultUIContext::Create() {
    if (created) return;
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    created = true;
    ImGuiIO& io = ImGui::GetIO();
    LoadFont(1.0f);
    if (window) {
        // The true asks the back end to install its GLFW callbacks, through which keys, text and
        // the wheel reach ImGui.
        ImGui_ImplGlfw_InitForOpenGL(window, true);
        ImGui_ImplOpenGL3_Init("#version 330 core");
        return;
    }
    // Keeps a headless run from reading or writing ImGui's layout file, so each run starts with
    // the same layout.
    io.IniFilename = nullptr;
    io.DisplaySize = displaySize;
    // Lets a draw list with 16-bit indices go past 65535 vertices, where ImGui would otherwise
    // assert.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    SetGlfwKeyMap(io);
}

void DefaultUIContext::Destroy() {
    if (!created) return;
    EndFrame();  // a frame still open is closed first
    // The back ends keep their data in the ImGui context, so they shut down in reverse order of
    // their start and before the context goes.
    if (window) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplGlfw_Shutdown();
    }
    ImGui::DestroyContext();
    ui_Font = nullptr;
    // A scale still waiting is dropped; a later Create starts at scale 1.
    pendingFontScale = 0.0f;
    created = false;
}

// Runs before NewFrame, when the atlas is not locked. The request is cleared first, so it is
// applied once and not on every frame.
void DefaultUIContext::ApplyPendingFontScale() {
    if (pendingFontScale <= 0.0f) return;
    const float scale = pendingFontScale;
    pendingFontScale = 0.0f;
    ReloadFontWithScale(scale);
}

void DefaultUIContext::ApplyHeadlessInput() {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = displaySize;
    // ImGui asserts on a DeltaTime of zero or less after the first frame, so a missing value
    // becomes a sixtieth of a second.
    io.DeltaTime = input.deltaTime > 0.0f ? input.deltaTime : 1.0f / 60.0f;
    io.MousePos = input.mousePos;
    for (int i = 0; i < 5; ++i) io.MouseDown[i] = input.mouseDown[i];
    io.MouseWheel += input.wheel;
    // Every key is released first; one that is no longer in the list would otherwise stay down.
    for (bool& down : io.KeysDown) down = false;
    for (int key : input.keysDown) {
        const int native = orvrender::NativeKeyOf(key);
        if (native >= 0) io.KeysDown[native] = true;
    }
    // The modifiers are derived from the key table just filled, so holding either Ctrl key is
    // enough and this has to follow the loop above.
    io.KeyCtrl = io.KeysDown[GLFW_KEY_LEFT_CONTROL] || io.KeysDown[GLFW_KEY_RIGHT_CONTROL];
    io.KeyShift = io.KeysDown[GLFW_KEY_LEFT_SHIFT] || io.KeysDown[GLFW_KEY_RIGHT_SHIFT];
    io.KeyAlt = io.KeysDown[GLFW_KEY_LEFT_ALT] || io.KeysDown[GLFW_KEY_RIGHT_ALT];
    io.KeySuper = io.KeysDown[GLFW_KEY_LEFT_SUPER] || io.KeysDown[GLFW_KEY_RIGHT_SUPER];
    if (!input.typed.empty()) io.AddInputCharactersUTF8(input.typed.c_str());
    // Wheel and text act once. If no new input is set, a wheel step of 1 scrolls in the first
    // frame and not in the second, while held keys, buttons and the mouse position carry on.
    input.wheel = 0.0f;
    input.typed.clear();
}

void DefaultUIContext::BeginFrame() {
    if (!created) {
        Warn("BeginFrame before Create: ignored");
        return;
    }
    if (HaveFrame()) {
        Warn("BeginFrame inside a frame: the open frame is ended first");
        // ImGui does not allow one frame inside another. What the interrupted frame drew is
        // rendered into draw data, but this call does not draw it to the window.
        EndFrame();
    }
    // Has to come before NewFrame, which locks the atlas and picks the current font.
    ApplyPendingFontScale();
    if (window) {
        // The back ends go first because NewFrame reads the display size, time and input they
        // store in ImGuiIO.
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplGlfw_NewFrame();
    } else {
        ApplyHeadlessInput();
    }
    ImGui::NewFrame();
    // Position and size apply to the next Begin. On a 1280 x 720 display the root spans (0, 0) to
    // (1280, 720), and widgets drawn outside any other window land in it.
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
    ImGui::Begin(kRootWindow, nullptr, kRootWindowFlags);
}

// A second call, or one without a frame, returns at once, which lets Destroy call it
// unconditionally.
void DefaultUIContext::EndFrame() {
    if (!InFrame()) return;
    ImGuiContext& g = *GImGui;
    if (g.CurrentWindowStack.Size > 1)
        Warn("frame ends with " + std::to_string(g.CurrentWindowStack.Size - 1) + " window(s) open");
    while (g.CurrentWindowStack.Size > 1) CloseCurrentWindow();
    RecoverWindowStacks();  // pushes made outside every window
    // The progress overlay goes over everything the frame drew; the editor frame never draws it.
    if (g_ProgressReporter) g_ProgressReporter->Draw();
    // Ends ImGui's frame, so HaveFrame is false from here on. The draw data stays valid for DrawUI
    // until the next NewFrame.
    ImGui::Render();
}

// Kept apart from EndFrame because it needs the OpenGL context; headless it does nothing. Draw
// data is null until a first frame has been rendered.
void DefaultUIContext::DrawUI() {
    if (!created || !window) return;
    if (ImDrawData* data = ImGui::GetDrawData()) ImGui_ImplOpenGL3_RenderDrawData(data);
}

// base is the stack's size when the current window began, so a window cannot pop what was pushed
// outside it. With base 2, a size of 3 allows one pop and a size of 2 gives the warning. Outside a
// frame it refuses silently.
bool DefaultUIContext::CanPop(int have, int base, const char* what) {
    if (!HaveFrame()) return false;
    if (have > base) return true;
    Warn(std::string(what) + " without a matching push: ignored");
    return false;
}

// Windows and popups.

bool DefaultUIContext::Begin(const char* name, bool* open, int flags) {
    if (!HaveFrame()) return false;
    // False can also mean a collapsed or clipped window, which is open on the stack all the same.
    // End is therefore due after either result, unlike with BeginWindow.
    return ImGui::Begin(name, open, flags);
}

void DefaultUIContext::End() {
    CloseWindowOfKind(WindowKind::Plain, "End");
}

bool DefaultUIContext::BeginChild(const char* id, const ImVec2& size, bool border, int flags) {
    if (!HaveFrame()) return false;
    // As with Begin, EndChild is due even when this returns false.
    return ImGui::BeginChild(id, size, border, flags);
}

void DefaultUIContext::EndChild() {
    CloseWindowOfKind(WindowKind::Child, "EndChild");
}

void DefaultUIContext::SetNextWindowPos(const ImVec2& pos, int cond, const ImVec2& pivot) {
    ImGui::SetNextWindowPos(pos, cond, pivot);
}
void DefaultUIContext::SetNextWindowSize(const ImVec2& size, int cond) {
    ImGui::SetNextWindowSize(size, cond);
}
void DefaultUIContext::SetNextWindowSizeConstraints(const ImVec2& minSize, const ImVec2& maxSize) {
    ImGui::SetNextWindowSizeConstraints(minSize, maxSize);
}
void DefaultUIContext::SetNextWindowBgAlpha(float alpha) {
    ImGui::SetNextWindowBgAlpha(alpha);
}
// The plain forwards like this one have no frame check of their own; call them between BeginFrame
// and EndFrame.
ImVec2 DefaultUIContext::GetWindowPos() {
    return ImGui::GetWindowPos();
}
ImVec2 DefaultUIContext::GetWindowSize() {
    return ImGui::GetWindowSize();
}
bool DefaultUIContext::IsWindowHovered(int flags) {
    // Callers may pass flags of a newer ImGui; bits this one does not know are removed, not
    // reinterpreted.
    const int known = flags & kKnownHoveredFlags;
    if (!ImGui::IsWindowHovered(known)) return false;
    // The root spans the display: over it alone, no editor window is hovered.
    const ImGuiWindow* hovered = GImGui->HoveredWindow;
    // Matters only with AnyWindow: the mouse over bare root gives false, over an editor window
    // true. Without that flag the question is about the current window, and the root counts like
    // any other.
    return !(known & ImGuiHoveredFlags_AnyWindow) || !hovered || std::strcmp(hovered->Name, kRootWindow) != 0;
}
bool DefaultUIContext::IsWindowFocused(int flags) {
    // Keeps only the root and child bits; any other focus flag is dropped.
    return ImGui::IsWindowFocused(flags & ImGuiFocusedFlags_RootAndChildWindows);
}
ImDrawList* DefaultUIContext::GetWindowDrawList() {
    return ImGui::GetWindowDrawList();
}
ImDrawList* DefaultUIContext::GetBackgroundDrawList() {
    return ImGui::GetBackgroundDrawList();
}
ImDrawList* DefaultUIContext::GetForegroundDrawList() {
    return ImGui::GetForegroundDrawList();
}

void DefaultUIContext::OpenPopup(const char* id, int flags) {
    ImGui::OpenPopup(id, flags);
}
bool DefaultUIContext::BeginPopup(const char* id, int flags) {
    if (!HaveFrame()) return false;
    // Unlike Begin, a false result leaves no window open, so EndPopup belongs only after true.
    return ImGui::BeginPopup(id, flags);
}
bool DefaultUIContext::BeginPopupModal(const char* name, int flags) {
    if (!HaveFrame()) return false;
    // The null stands for the open flag, so the modal gets no close button and has to be closed
    // with CloseCurrentPopup.
    return ImGui::BeginPopupModal(name, nullptr, flags);
}
// Windows left open inside the popup are closed first. EndCombo looks for the same kind of window,
// since a combo's list is a popup.
void DefaultUIContext::EndPopup() {
    CloseWindowOfKind(WindowKind::Popup, "EndPopup");
}
void DefaultUIContext::CloseCurrentPopup() {
    ImGui::CloseCurrentPopup();
}

// Widgets.

void DefaultUIContext::Text(const char* fmt, ...) {
    // Variable arguments cannot be passed on directly, so they go to ImGui's va_list variant. fmt
    // is a format string; text that may contain a percent sign belongs in TextUnformatted.
    va_list args;
    va_start(args, fmt);
    ImGui::TextV(fmt, args);
    va_end(args);
}
void DefaultUIContext::TextUnformatted(const char* text, const char* textEnd) {
    ImGui::TextUnformatted(text, textEnd);
}
void DefaultUIContext::TextWrapped(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    ImGui::TextWrappedV(fmt, args);
    va_end(args);
}
void DefaultUIContext::SetTooltip(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    ImGui::SetTooltipV(fmt, args);
    va_end(args);
}
bool DefaultUIContext::Button(const char* label, const ImVec2& size) {
    return ImGui::Button(label, size);
}
bool DefaultUIContext::InvisibleButton(const char* id, const ImVec2& size, int flags) {
    return ImGui::InvisibleButton(id, size, flags);
}
void DefaultUIContext::Image(ImTextureID texture, const ImVec2& size, const ImVec2& uv0, const ImVec2& uv1,
                             const ImVec4& tint, const ImVec4& border) {
    ImGui::Image(texture, size, uv0, uv1, tint, border);
}
bool DefaultUIContext::ImageButton(const char* id, ImTextureID texture, const ImVec2& size, const ImVec2& uv0,
                                   const ImVec2& uv1, const ImVec4& background, const ImVec4& tint) {
    // 1.86 names the button after the texture; the id scope keeps two buttons on one
    // texture apart, and padding -1 is the style's frame padding as in 1.89.
    ImGui::PushID(id);
    const bool pressed = ImGui::ImageButton(texture, size, uv0, uv1, -1, background, tint);
    ImGui::PopID();
    return pressed;
}
bool DefaultUIContext::Checkbox(const char* label, bool* value) {
    return ImGui::Checkbox(label, value);
}
bool DefaultUIContext::Selectable(const char* label, bool selected, int flags, const ImVec2& size) {
    return ImGui::Selectable(label, selected, flags, size);
}
bool DefaultUIContext::MenuItem(const char* label, const char* shortcut, bool selected, bool enabled) {
    return ImGui::MenuItem(label, shortcut, selected, enabled);
}
bool DefaultUIContext::Combo(const char* label, int* current, const char* const items[], int count,
                             int popupMaxHeight) {
    return ImGui::Combo(label, current, items, count, popupMaxHeight);
}
bool DefaultUIContext::ListBox(const char* label, int* current, const char* const items[], int count,
                               int heightInItems) {
    return ImGui::ListBox(label, current, items, count, heightInItems);
}
bool DefaultUIContext::BeginCombo(const char* label, const char* preview, int flags) {
    if (!HaveFrame()) return false;
    // EndCombo belongs only after true, as a closed combo opens no window.
    return ImGui::BeginCombo(label, preview, flags);
}
void DefaultUIContext::EndCombo() {
    CloseWindowOfKind(WindowKind::Popup, "EndCombo");
}
bool DefaultUIContext::SliderFloat(const char* label, float* value, float minValue, float maxValue,
                                   const char* format, int flags) {
    return ImGui::SliderFloat(label, value, minValue, maxValue, format, flags);
}
bool DefaultUIContext::SliderInt(const char* label, int* value, int minValue, int maxValue,
                                 const char* format, int flags) {
    return ImGui::SliderInt(label, value, minValue, maxValue, format, flags);
}
bool DefaultUIContext::DragFloat(const char* label, float* value, float speed, float minValue, float maxValue,
                                 const char* format, int flags) {
    return ImGui::DragFloat(label, value, speed, minValue, maxValue, format, flags);
}
bool DefaultUIContext::DragFloat2(const char* label, float value[2], float speed, float minValue,
                                  float maxValue, const char* format, int flags) {
    return ImGui::DragFloat2(label, value, speed, minValue, maxValue, format, flags);
}
bool DefaultUIContext::DragFloat3(const char* label, float value[3], float speed, float minValue,
                                  float maxValue, const char* format, int flags) {
    return ImGui::DragFloat3(label, value, speed, minValue, maxValue, format, flags);
}
bool DefaultUIContext::InputText(const char* label, char* buffer, size_t bufferSize, int flags,
                                 ImGuiInputTextCallback callback, void* userData) {
    return ImGui::InputText(label, buffer, bufferSize, flags, callback, userData);
}
bool DefaultUIContext::InputTextMultiline(const char* label, char* buffer, size_t bufferSize,
                                          const ImVec2& size, int flags, ImGuiInputTextCallback callback,
                                          void* userData) {
    return ImGui::InputTextMultiline(label, buffer, bufferSize, size, flags, callback, userData);
}
bool DefaultUIContext::InputTextWithHint(const char* label, const char* hint, char* buffer, size_t bufferSize,
                                         int flags, ImGuiInputTextCallback callback, void* userData) {
    return ImGui::InputTextWithHint(label, hint, buffer, bufferSize, flags, callback, userData);
}
bool DefaultUIContext::InputFloat(const char* label, float* value, float step, float stepFast,
                                  const char* format, int flags) {
    return ImGui::InputFloat(label, value, step, stepFast, format, flags);
}
bool DefaultUIContext::InputFloat2(const char* label, float value[2], const char* format, int flags) {
    return ImGui::InputFloat2(label, value, format, flags);
}
bool DefaultUIContext::InputFloat3(const char* label, float value[3], const char* format, int flags) {
    return ImGui::InputFloat3(label, value, format, flags);
}
bool DefaultUIContext::InputInt(const char* label, int* value, int step, int stepFast, int flags) {
    return ImGui::InputInt(label, value, step, stepFast, flags);
}
bool DefaultUIContext::ColorEdit4(const char* label, float color[4], int flags) {
    return ImGui::ColorEdit4(label, color, flags);
}
void DefaultUIContext::ProgressBar(float fraction, const ImVec2& size, const char* overlay) {
    ImGui::ProgressBar(fraction, size, overlay);
}
bool DefaultUIContext::CollapsingHeader(const char* label, int flags) {
    return ImGui::CollapsingHeader(label, flags);
}
bool DefaultUIContext::TreeNode(const char* label) {
    if (!HaveFrame()) return false;
    return ImGui::TreeNode(label);
}
void DefaultUIContext::TreePop() {
    // Tree depth is counted per window from zero, hence the base of 0. The HaveFrame test inside
    // the argument is needed because arguments are evaluated before CanPop can check for a frame.
    if (CanPop(HaveFrame() ? GImGui->CurrentWindow->DC.TreeDepth : 0, 0, "TreePop")) ImGui::TreePop();
}
void DefaultUIContext::Separator() {
    ImGui::Separator();
}
// The label ends at a "##", as in other widgets: "Size##tool" shows "Size".
void DefaultUIContext::SeparatorText(const char* label) {
    // 1.86 has no labelled separator: the label, then the line under it.
    ImGui::TextUnformatted(label, ImGui::FindRenderedTextEnd(label));
    ImGui::Separator();
}
void DefaultUIContext::Spacing() {
    ImGui::Spacing();
}
void DefaultUIContext::SameLine(float offsetFromStartX, float spacing) {
    ImGui::SameLine(offsetFromStartX, spacing);
}
void DefaultUIContext::NewLine() {
    ImGui::NewLine();
}
void DefaultUIContext::Dummy(const ImVec2& size) {
    ImGui::Dummy(size);
}
void DefaultUIContext::BeginGroup() {
    ImGui::BeginGroup();
}
void DefaultUIContext::EndGroup() {
    // CanPop's own frame check would come too late, because the sizes passed to it are read
    // through GImGui first. PopID and PopFont return early for the same reason.
    if (!HaveFrame()) return;
    if (CanPop(GImGui->GroupStack.Size, StacksOnBegin().SizeOfGroupStack, "EndGroup")) ImGui::EndGroup();
}
void DefaultUIContext::Columns(int count, const char* id, bool border) {
    ImGui::Columns(count, id, border);
}
void DefaultUIContext::NextColumn() {
    ImGui::NextColumn();
}
void DefaultUIContext::SetColumnWidth(int index, float width) {
    ImGui::SetColumnWidth(index, width);
}
float DefaultUIContext::GetColumnWidth(int index) {
    return ImGui::GetColumnWidth(index);
}
void DefaultUIContext::SetItemDefaultFocus() {
    ImGui::SetItemDefaultFocus();
}
void DefaultUIContext::SetKeyboardFocusHere(int offset) {
    ImGui::SetKeyboardFocusHere(offset);
}
void DefaultUIContext::SetScrollHereY(float ratio) {
    ImGui::SetScrollHereY(ratio);
}
float DefaultUIContext::GetScrollY() {
    return ImGui::GetScrollY();
}
float DefaultUIContext::GetScrollMaxY() {
    return ImGui::GetScrollMaxY();
}

// Layout.

ImVec2 DefaultUIContext::GetCursorScreenPos() {
    return ImGui::GetCursorScreenPos();
}
void DefaultUIContext::SetCursorScreenPos(const ImVec2& pos) {
    ImGui::SetCursorScreenPos(pos);
}
ImVec2 DefaultUIContext::GetCursorPos() {
    return ImGui::GetCursorPos();
}
void DefaultUIContext::SetCursorPos(const ImVec2& pos) {
    ImGui::SetCursorPos(pos);
}
void DefaultUIContext::SetCursorPosX(float x) {
    ImGui::SetCursorPosX(x);
}
ImVec2 DefaultUIContext::GetContentRegionAvail() {
    return ImGui::GetContentRegionAvail();
}
void DefaultUIContext::SetNextItemWidth(float width) {
    ImGui::SetNextItemWidth(width);
}
void DefaultUIContext::PushTextWrapPos(float wrapLocalPosX) {
    ImGui::PushTextWrapPos(wrapLocalPosX);
}
void DefaultUIContext::PopTextWrapPos() {
    // The wrap stack belongs to the current window and is not among the sizes ImGui notes at
    // begin, so 0 is the base.
    if (CanPop(HaveFrame() ? GImGui->CurrentWindow->DC.TextWrapPosStack.Size : 0, 0, "PopTextWrapPos"))
        ImGui::PopTextWrapPos();
}
ImVec2 DefaultUIContext::GetItemRectMin() {
    return ImGui::GetItemRectMin();
}
ImVec2 DefaultUIContext::GetItemRectMax() {
    return ImGui::GetItemRectMax();
}
ImVec2 DefaultUIContext::GetItemRectSize() {
    return ImGui::GetItemRectSize();
}
// Outside a frame ImGui has no current font (none before the first frame, a freed one after
// a font reload): measures then use the UI font at its own size, or nothing before Create.
ImVec2 DefaultUIContext::CalcTextSize(const char* text, const char* textEnd, bool hideAfterHashes,
                                      float wrapWidth) {
    if (HaveFrame()) return ImGui::CalcTextSize(text, textEnd, hideAfterHashes, wrapWidth);
    if (!created || ui_Font == nullptr) return ImVec2(0.0f, 0.0f);
    const char* end = hideAfterHashes ? ImGui::FindRenderedTextEnd(text, textEnd) : textEnd;
    const float size = GetTextLineHeight();
    // Empty text has no width but still one line of height, as ImGui itself reports.
    if (text == end) return ImVec2(0.0f, size);
    // FLT_MAX means no width limit; a wrapWidth of zero or less means no wrapping.
    ImVec2 measured = ui_Font->CalcTextSizeA(size, FLT_MAX, wrapWidth, text, end);
    // Rounds up to whole pixels: 41.2 becomes 42, while 41.0 stays 41.
    measured.x = IM_FLOOR(measured.x + 0.99999f);  // as ImGui rounds it
    return measured;
}
float DefaultUIContext::GetTextLineHeight() {
    if (HaveFrame()) return ImGui::GetTextLineHeight();
    // The font's own size times the global scale: 16 pixels at scale 1.5 measure 24. A scale set
    // on a single window has no part in it.
    return created && ui_Font ? ui_Font->FontSize * ImGui::GetIO().FontGlobalScale : 0.0f;
}
float DefaultUIContext::GetTextLineHeightWithSpacing() {
    if (HaveFrame()) return ImGui::GetTextLineHeightWithSpacing();
    // With a 16 pixel line and ImGui's default spacing of 4 this gives 20.
    return created ? GetTextLineHeight() + ImGui::GetStyle().ItemSpacing.y : 0.0f;
}

// Identifier, style and font stacks.

void DefaultUIContext::PushID(const char* id) {
    ImGui::PushID(id);
}
void DefaultUIContext::PushID(int id) {
    ImGui::PushID(id);
}
void DefaultUIContext::PopID() {
    if (!HaveFrame()) return;
    // The ID stack is the current window's own, so an ID pushed in one window cannot be popped
    // from another.
    if (CanPop(GImGui->CurrentWindow->IDStack.Size, StacksOnBegin().SizeOfIDStack, "PopID")) ImGui::PopID();
}
void DefaultUIContext::PushStyleVar(int index, float value) {
    // An index this ImGui lacks still pushes (the current alpha again) so pops stay paired.
    if (index < 0 || index >= ImGuiStyleVar_COUNT)
        return ImGui::PushStyleVar(ImGuiStyleVar_Alpha, ImGui::GetStyle().Alpha);
    ImGui::PushStyleVar(index, value);
}
void DefaultUIContext::PushStyleVar(int index, const ImVec2& value) {
    if (index < 0 || index >= ImGuiStyleVar_COUNT)
        return ImGui::PushStyleVar(ImGuiStyleVar_Alpha, ImGui::GetStyle().Alpha);
    ImGui::PushStyleVar(index, value);
}
void DefaultUIContext::PopStyleVar(int count) {
    if (!HaveFrame()) return;
    // What the current window pushed itself: begun at 2 and now at 5 leaves 3, so a request for 4
    // warns and pops 3. A count of zero or less pops nothing.
    const int available = GImGui->StyleVarStack.Size - StacksOnBegin().SizeOfStyleVarStack;
    if (count > available) Warn("PopStyleVar pops more than were pushed: the extra are ignored");
    if (count > available) count = available;
    if (count > 0) ImGui::PopStyleVar(count);
}
// An index this ImGui lacks pushes the current text colour again, which changes nothing on screen
// but keeps the caller's PopStyleColor count right.
void DefaultUIContext::PushStyleColor(int index, ImU32 color) {
    if (index < 0 || index >= ImGuiCol_COUNT)
        return ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyle().Colors[ImGuiCol_Text]);
    ImGui::PushStyleColor(index, color);
}
void DefaultUIContext::PushStyleColor(int index, const ImVec4& color) {
    if (index < 0 || index >= ImGuiCol_COUNT)
        return ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyle().Colors[ImGuiCol_Text]);
    ImGui::PushStyleColor(index, color);
}
void DefaultUIContext::PopStyleColor(int count) {
    if (!HaveFrame()) return;
    // The same limit as in PopStyleVar, on the colour stack.
    const int available = GImGui->ColorStack.Size - StacksOnBegin().SizeOfColorStack;
    if (count > available) Warn("PopStyleColor pops more than were pushed: the extra are ignored");
    if (count > available) count = available;
    if (count > 0) ImGui::PopStyleColor(count);
}
void DefaultUIContext::PushFont(ImFont* font) {
    // A null font selects ImGui's default font. Do not pass a pointer kept from before a font
    // reload, since the reload frees the old fonts.
    ImGui::PushFont(font);
}
void DefaultUIContext::PopFont() {
    if (!HaveFrame()) return;
    if (CanPop(GImGui->FontStack.Size, StacksOnBegin().SizeOfFontStack, "PopFont")) ImGui::PopFont();
}
ImGuiStyle& DefaultUIContext::GetStyle() {
    return ImGui::GetStyle();
}
ImU32 DefaultUIContext::GetColorU32(int index, float alphaMul) {
    // Falls back to the text colour, in line with PushStyleColor.
    if (index < 0 || index >= ImGuiCol_COUNT) index = ImGuiCol_Text;
    return ImGui::GetColorU32(index, alphaMul);
}
ImU32 DefaultUIContext::GetColorU32(const ImVec4& color) {
    return ImGui::GetColorU32(color);
}
ImVec4 DefaultUIContext::ColorConvertU32ToFloat4(ImU32 color) {
    return ImGui::ColorConvertU32ToFloat4(color);
}
ImU32 DefaultUIContext::ColorConvertFloat4ToU32(const ImVec4& color) {
    return ImGui::ColorConvertFloat4ToU32(color);
}

// Input.

ImGuiIO* DefaultUIContext::GetIO() {
    // Null without a context, so callers have to test the result. Outside a frame it is valid once
    // Create has run.
    return created && GImGui ? &ImGui::GetIO() : nullptr;
}
double DefaultUIContext::GetTime() {
    return created && GImGui ? ImGui::GetTime() : 0.0;
}
bool DefaultUIContext::IsKeyDown(int key) {
    const int index = KeyIndex(key);
    // The index test comes first so that -1 never reaches ImGui, whose key state is an array
    // indexed by this number.
    return index >= 0 && ImGui::IsKeyDown(index);
}
bool DefaultUIContext::IsKeyPressed(int key, bool repeat) {
    const int index = KeyIndex(key);
    return index >= 0 && ImGui::IsKeyPressed(index, repeat);
}
bool DefaultUIContext::IsKeyReleased(int key) {
    const int index = KeyIndex(key);
    return index >= 0 && ImGui::IsKeyReleased(index);
}
bool DefaultUIContext::IsMouseDown(int button) {
    // ImGui asserts on a button outside its range. Buttons 0 to 4 are passed on; 5 or -1 simply
    // counts as not pressed.
    return HaveFrame() && button >= 0 && button < ImGuiMouseButton_COUNT && ImGui::IsMouseDown(button);
}
bool DefaultUIContext::IsMouseClicked(int button, bool repeat) {
    return HaveFrame() && button >= 0 && button < ImGuiMouseButton_COUNT &&
           ImGui::IsMouseClicked(button, repeat);
}
bool DefaultUIContext::IsMouseReleased(int button) {
    return HaveFrame() && button >= 0 && button < ImGuiMouseButton_COUNT && ImGui::IsMouseReleased(button);
}
bool DefaultUIContext::IsMouseDoubleClicked(int button) {
    return HaveFrame() && button >= 0 && button < ImGuiMouseButton_COUNT &&
           ImGui::IsMouseDoubleClicked(button);
}
bool DefaultUIContext::IsMouseDragging(int button, float threshold) {
    return HaveFrame() && button >= 0 && button < ImGuiMouseButton_COUNT &&
           ImGui::IsMouseDragging(button, threshold);
}
bool DefaultUIContext::IsMouseHoveringRect(const ImVec2& min, const ImVec2& max, bool clip) {
    return ImGui::IsMouseHoveringRect(min, max, clip);
}
ImVec2 DefaultUIContext::GetMousePos() {
    return HaveFrame() ? ImGui::GetMousePos() : ImVec2(0.0f, 0.0f);  // scripts ask outside frames too
}
ImVec2 DefaultUIContext::GetMouseDragDelta(int button, float threshold) {
    return ImGui::GetMouseDragDelta(button, threshold);
}
void DefaultUIContext::ResetMouseDragDelta(int button) {
    ImGui::ResetMouseDragDelta(button);
}
void DefaultUIContext::SetMouseCursor(int cursor) {
    ImGui::SetMouseCursor(cursor);
}
bool DefaultUIContext::IsItemHovered(int flags) {
    // Masked for the same reason as in IsWindowHovered.
    return ImGui::IsItemHovered(flags & kKnownHoveredFlags);
}
bool DefaultUIContext::IsItemClicked(int button) {
    return ImGui::IsItemClicked(button);
}
bool DefaultUIContext::IsItemActive() {
    return ImGui::IsItemActive();
}
bool DefaultUIContext::IsItemDeactivated() {
    return ImGui::IsItemDeactivated();
}
bool DefaultUIContext::IsAnyItemActive() {
    return ImGui::IsAnyItemActive();
}

// The interface's own operations.

bool DefaultUIContext::IsWindowHoveredSimple() {
    // Asks about the current window only and, unlike IsWindowHovered, does not treat the root
    // specially.
    return ImGui::IsWindowHovered();
}
bool DefaultUIContext::IsItemHoveredSimple() {
    return ImGui::IsItemHovered();
}
bool DefaultUIContext::BeginWindow(const char* name, int flags) {
    if (!HaveFrame()) return false;
    // A collapsed or clipped window is ended right here, so EndWindow belongs only after true.
    // Calling it after false would close an enclosing plain window instead.
    if (ImGui::Begin(name, nullptr, flags)) return true;
    ImGui::End();
    return false;
}
void DefaultUIContext::EndWindow() {
    CloseWindowOfKind(WindowKind::Plain, "EndWindow");
}
ImVec2 DefaultUIContext::GetCurrentWindowSize() {
    return ImGui::GetWindowSize();
}
ImVec2 DefaultUIContext::GetCurrentWindowPos() {
    return ImGui::GetWindowPos();
}
// Works between frames too, with the rectangle the window last had. On false, min and max keep
// their values. A window at (100, 50) sized 300 x 200 gives max (400, 250).
bool DefaultUIContext::GetWindowScreenRect(const char* name, ImVec2& min, ImVec2& max) {
    if (!created || GImGui == nullptr) return false;
    const ImGuiWindow* found = ImGui::FindWindowByName(name);
    if (found == nullptr) return false;
    min = found->Pos;
    max = ImVec2(found->Pos.x + found->Size.x, found->Pos.y + found->Size.y);
    return true;
}
// Alpha sits on the same stack as the other style variables, and PopAlpha removes whichever was
// pushed last. Pushes and pops of both kinds therefore have to nest.
void DefaultUIContext::PushAlpha(float alpha) {
    ImGui::PushStyleVar(ImGuiStyleVar_Alpha, alpha);
}
void DefaultUIContext::PopAlpha() {
    PopStyleVar(1);
}
float& DefaultUIContext::GetFontGlobalScale() {
    // Without a context the caller gets a member to read and write instead. The reference into
    // ImGuiIO ends with the context, so fetch it anew and do not store it.
    return created && GImGui ? ImGui::GetIO().FontGlobalScale : fontScaleWithoutContext;
}
ImVec2 DefaultUIContext::GetScreenSize() {
    // Headless both sources hold the same size once a frame has begun; before Create only the
    // stored one exists.
    return created && GImGui ? ImGui::GetIO().DisplaySize : displaySize;
}
void DefaultUIContext::DrawRect(const ImVec2& min, const ImVec2& max, ImU32 color, float rounding,
                                float thickness) {
    // Draws an outline, not a filled area. With flags 0 the rounding applies to all four corners.
    ImGui::GetWindowDrawList()->AddRect(min, max, color, rounding, 0, thickness);
}
void DefaultUIContext::ReloadFontWithScale(float scale) {
    if (!created || scale <= 0.0f) return;
    if (HaveFrame()) {  // the atlas is locked until the frame ends
        // Only the last request of a frame counts. Until the next BeginFrame, text keeps its old
        // size.
        pendingFontScale = scale;
        return;
    }
    // scale is relative to the base size and does not accumulate: asking for 1.5 twice gives 24
    // pixels both times.
    LoadFont(scale);
    if (window) {
        // The texture still shows the old glyphs, so it is replaced after LoadFont has built the
        // new atlas and before anything is drawn with it.
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        ImGui_ImplOpenGL3_CreateFontsTexture();
    }
}
void DefaultUIContext::gl_GetWindowScale(float& x, float& y) {
    // Headless reports a scale of 1 on both axes.
    x = 1.0f;
    y = 1.0f;
    if (window) glfwGetWindowContentScale(window, &x, &y);
}
void DefaultUIContext::gl_GetWindowSize(int& width, int& height) {
    // This is the framebuffer in pixels, which on a scaled display can differ from the window's
    // size in screen coordinates. Headless, the stored size is cut to whole numbers.
    if (window) return glfwGetFramebufferSize(window, &width, &height);
    width = static_cast<int>(displaySize.x);
    height = static_cast<int>(displaySize.y);
}
bool DefaultUIContext::ImageButtonAlpha(ImTextureID texture, const ImVec2& size, const ImVec2& uv0,
                                        const ImVec2& uv1, int frameBorder, const ImVec4& background,
                                        const ImVec4& tint) {
    // No ID is pushed here, unlike in ImageButton, so the button is identified by its texture. Two
    // buttons on one texture need a PushID around them to stay apart.
    return ImGui::ImageButton(texture, size, uv0, uv1, frameBorder, background, tint);
}
ImFont* DefaultUIContext::GetFont(int index) {
    if (!created || GImGui == nullptr) return nullptr;
    ImVector<ImFont*>& fonts = ImGui::GetIO().Fonts->Fonts;
    // Index 0 is the font LoadFont added; an index out of range gives null. The pointer is good
    // until the next font reload.
    return index >= 0 && index < fonts.Size ? fonts[index] : nullptr;
}

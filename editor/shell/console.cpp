// The console window: log view, input line, suggestions, level filter and the dispatch of
// entered lines to variables, functions and console commands.
#include "orvEditor/console.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <sstream>

#include "orvCore/console_commands.h"
#include "orvCore/number_text.h"
#include "orvCore/variable_registry.h"
#include "orvEditor/editor_globals.h"
#include "orvEditor/editor_variables.h"
#include "orvEditor/function_registry.h"
#include "orvEditor/object_pool.h"

namespace {

constexpr const char* kSource = "orvConsole";
constexpr int kLevelCount = 14;
constexpr int kKeyUp = 515;
constexpr int kKeyDown = 516;
constexpr int kKeyEnter = 525;
constexpr int kCondAlways = 1;
constexpr int kCondFirstUseEver = 4;
// Without the tooltip bit (1 << 25): Dear ImGui 1.86 lets clicks on a tooltip window through.
constexpr int kOverlayFlags = 0x200116F;
constexpr int kFilterFlags = 0x116F;
// Any window, also while an item is active: a click on the filter window's own button
// activates that button in the same frame.
constexpr int kHoveredAnyWindow = 4 | 128;

struct LevelStyle {
    const char* name;
    ImVec4 colour;
};

const LevelStyle kLevelStyles[kLevelCount] = {
    {"Trace", {0.5f, 0.5f, 0.5f, 1.0f}},      {"String", {0.867f, 0.839f, 0.627f, 1.0f}},
    {"Debug", {0.2f, 0.6f, 1.0f, 1.0f}},      {"Info", {0.337f, 1.0f, 0.749f, 1.0f}},
    {"Warning", {1.0f, 0.85f, 0.35f, 1.0f}},  {"Error", {1.0f, 0.45f, 0.45f, 1.0f}},
    {"Critical", {1.0f, 0.25f, 0.25f, 1.0f}}, {"Performance", {0.8f, 0.6f, 1.0f, 1.0f}},
    {"Network", {0.35f, 0.75f, 1.0f, 1.0f}},  {"Verbose", {0.6f, 0.6f, 0.6f, 1.0f}},
    {"Assertion", {1.0f, 0.6f, 0.2f, 1.0f}},  {"Input", {0.6f, 1.0f, 1.0f, 1.0f}},
    {"Clear", {0.7f, 0.7f, 1.0f, 1.0f}},      {"Destroy", {1.0f, 0.3f, 0.3f, 1.0f}},
};
const LevelStyle kUnknownLevel = {"Unknown", {1.0f, 1.0f, 1.0f, 1.0f}};

const LevelStyle& StyleOf(int level) {
    return level >= 0 && level < kLevelCount ? kLevelStyles[level] : kUnknownLevel;
}

ConsoleState MakeState() {
    ConsoleState state;
    for (int level = 0; level < kLevelCount; ++level) state.levelFilter[level] = true;
    return state;
}

ConsoleState state = MakeState();

// The console comes to the front when clicked; the windows it draws over itself must stay
// above it, or Dear ImGui gives their clicks to the console.
void KeepInFront() {
    if (GImGui && GImGui->CurrentWindow) ImGui::BringWindowToDisplayFront(GImGui->CurrentWindow);
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::vector<std::string> SplitWords(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// The part of a registry key after its last '.'.
std::string ShortName(const std::string& key) {
    const std::size_t dot = key.rfind('.');
    return dot == std::string::npos ? key : key.substr(dot + 1);
}

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

void BuildSuggestions() {
    state.lastInput = state.input;
    state.suggestions.clear();
    state.selected = -1;
    const std::vector<std::string> words = SplitWords(state.lastInput);
    if (words.empty()) return;
    const std::string& prefix = words.front();
    for (const auto& [name, handler] : ConsoleCommands::GetRegisteredCommands())
        if (StartsWith(name, prefix)) state.suggestions.push_back("[script] " + name);
    for (const auto& [key, var] : GetVarRegistry()) {
        const std::string name = ShortName(key);
        if (name.find(prefix) != std::string::npos) state.suggestions.push_back("[var] " + name);
    }
    for (const FunctionDescriptor& function : GetFunctionRegistry())
        if (StartsWith(function.name, prefix)) state.suggestions.push_back("[func:args] " + function.name);
}

void SetInput(const std::string& text) {
    std::strncpy(state.input, text.c_str(), sizeof(state.input) - 1);
    state.input[sizeof(state.input) - 1] = '\0';
}

// The input line keeps its edit state across focus changes: an accepted suggestion puts
// the cursor after the name, where typing goes on.
bool cursorToEnd = false;

int CursorToEndAfterAccept(ImGuiInputTextCallbackData* data) {
    if (cursorToEnd) {
        data->CursorPos = data->SelectionStart = data->SelectionEnd = data->BufTextLen;
        cursorToEnd = false;
    }
    return 0;
}

void AcceptSuggestion(std::size_t index) {
    const std::string& suggestion = state.suggestions[index];
    const std::size_t mark = suggestion.find("] ");
    SetInput(mark == std::string::npos ? suggestion : suggestion.substr(mark + 2));
    state.lastInput = state.input;
    state.suggestions.clear();
    state.selected = -1;
    state.refocus = true;
    cursorToEnd = true;
}

void ClearInput() {
    state.input[0] = '\0';
    state.lastInput.clear();
    state.suggestions.clear();
    state.selected = -1;
}

// --- Dispatch of an entered line ---

void SplitAssignment(const std::string& line, std::string& name, std::string& value) {
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos) {
        name = line.substr(0, equals);
        value = line.substr(equals + 1);
    } else {
        const std::vector<std::string> words = SplitWords(line);
        name = words.empty() ? "" : words[0];
        value = words.size() > 1 ? words[1] : "";
    }
    while (!name.empty() && IsBlank(name.back())) name.pop_back();
    std::size_t start = 0;
    while (start < value.size() && IsBlank(value[start])) ++start;
    value.erase(0, start);
}

const RegisteredVar* FindVariableByShortName(const std::string& name) {
    for (const auto& [key, var] : GetVarRegistry())
        if (ShortName(key) == name) return &var;
    return nullptr;
}

void AssignVariable(const RegisteredVar& var, const std::string& name, const std::string& value) {
    if (var.ptr) {
        try {
            switch (var.type) {
                case VarType::Bool:
                    *static_cast<bool*>(var.ptr) = value == "true" || value == "1";
                    break;
                case VarType::Int:
                    *static_cast<int*>(var.ptr) = orv::ParseInt(value);
                    break;
                case VarType::Float:
                    *static_cast<float*>(var.ptr) = orv::ParseFloat(value);
                    break;
                case VarType::String:
                    *static_cast<std::string*>(var.ptr) = value;
                    break;
                default:
                    break;
            }
        } catch (const std::logic_error&) {  // invalid_argument and out_of_range
            LOG.Error("Invalid value for variable: " + name, 0, kSource, 269);
            return;
        }
    }
    LOG.Info("Set " + name + " = " + value, 0);
}

// True when a function of that name and argument count was found (and called).
bool CallFunction(const std::string& line) {
    std::vector<std::string> args = SplitWords(line);
    if (args.empty()) return false;
    const std::string name = args.front();
    args.erase(args.begin());
    for (const FunctionDescriptor& function : GetFunctionRegistry()) {
        if (function.name != name || function.paramCount != args.size()) continue;
        if (!function.invoker) {
            LOG.Error(name + "(...) failed: no invoker", 0, kSource, __LINE__);
            return true;
        }
        try {
            const VariantValue result = function.invoker(args);
            if (result.type == VariantValue::kBool && result.flag)
                LOG.Info(name + "(...) returned true", 0);
            else
                LOG.Info(name + "(...) executed", 0);
        } catch (const std::exception& e) {
            LOG.Error(name + "(...) failed: " + e.what(), 0, kSource, __LINE__);
        }
        return true;
    }
    return false;
}

// --- Drawing ---

void DrawInputRow(IUIContext& ui, float width, bool& inputActive) {
    ui.BeginGroup();
    // A window appearing in the same frame takes the focus from the console, so a request
    // is renewed, a few frames at most, until the line has the keyboard.
    constexpr int kFocusTries = 3;
    static bool lineWasActive = false;
    static int focusTries = 0;
    if (state.refocus && !lineWasActive) {
        // Focus goes to the next item: after EndGroup the last item is the group, which
        // Dear ImGui 1.86 cannot focus.
        ImGui::SetWindowFocus();  // a click on the overlay took the focus away
        ui.SetKeyboardFocusHere(0);
        ++focusTries;
    }
    ui.SetNextItemWidth(width - 38.0f);
    ui.InputText("##Input", state.input, sizeof(state.input), ImGuiInputTextFlags_CallbackAlways,
                 CursorToEndAfterAccept);
    lineWasActive = ui.IsItemActive();
    if (!state.refocus || lineWasActive || focusTries >= kFocusTries) {
        state.refocus = false;
        focusTries = 0;
    }
    // Enter ends the edit inside InputText, so "active" includes ending this frame.
    inputActive = lineWasActive || ui.IsItemDeactivated();
    state.inputMin = ui.GetItemRectMin();
    state.inputSize = ui.GetItemRectSize();
    ui.SameLine(0.0f, 6.0f);
    if (ui.Button("F", ImVec2(32.0f, state.inputSize.y))) state.filterOpen = !state.filterOpen;
    ui.EndGroup();
}

// Up, Down and Enter over the suggestions; true when Enter accepted one.
bool HandleSuggestionKeys(IUIContext& ui, bool inputActive) {
    if (state.suggestions.empty()) return false;
    const int count = static_cast<int>(state.suggestions.size());
    if (ui.IsKeyPressed(kKeyDown)) {
        state.selected = (state.selected + 1) % count;
    } else if (ui.IsKeyPressed(kKeyUp)) {
        // Unsigned as the original computes it: from -1 with one suggestion this gives 0.
        state.selected = static_cast<int>(static_cast<std::uint64_t>(state.selected - 1 + count) %
                                          static_cast<std::uint64_t>(count));
    } else if (inputActive && ui.IsKeyPressed(kKeyEnter) && state.selected >= 0) {
        AcceptSuggestion(static_cast<std::size_t>(state.selected));
        return true;
    }
    return false;
}

void DrawSuggestionOverlay(IUIContext& ui) {
    if (state.suggestions.empty()) return;
    ui.SetNextWindowPos(ImVec2(state.inputMin.x, state.inputMin.y + state.inputSize.y), kCondAlways);
    ui.SetNextWindowBgAlpha(1.0f);
    if (!ui.BeginWindow("##AutocompleteOverlay", kOverlayFlags)) return;
    KeepInFront();
    for (std::size_t i = 0; i < state.suggestions.size(); ++i) {
        ui.PushID(static_cast<int>(i));  // functions registered twice give equal labels
        const bool clicked =
            ui.Selectable(state.suggestions[i].c_str(), static_cast<int>(i) == state.selected);
        ui.PopID();
        if (clicked) {
            AcceptSuggestion(i);
            break;
        }
    }
    ui.EndWindow();
}

void DrawFilterWindow(IUIContext& ui) {
    if (!state.filterOpen) return;
    ui.SetNextWindowPos(
        ImVec2(state.inputMin.x + state.inputSize.x - 220.0f, state.inputMin.y + state.inputSize.y + 2.0f),
        kCondAlways);
    ui.SetNextWindowBgAlpha(1.0f);
    ui.PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(8.0f, 4.0f));
    ui.PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(6.0f, 3.0f));
    if (ui.BeginWindow("Log Filters", kFilterFlags)) {
        KeepInFront();
        if (ui.Button("All"))
            for (auto& [level, shown] : state.levelFilter) shown = true;
        ui.SameLine();
        if (ui.Button("None"))
            for (auto& [level, shown] : state.levelFilter) shown = false;
        ui.SameLine();
        if (ui.Button("Clear Logs")) LOG.ClearLogs();
        ui.Separator();
        ui.BeginChild("LogFilterScrollArea", ImVec2(204.0f, 140.0f), false,
                      ImGuiWindowFlags_AlwaysVerticalScrollbar);
        for (auto& [level, shown] : state.levelFilter) ui.Checkbox(StyleOf(level).name, &shown);
        ui.EndChild();
        ui.EndWindow();
    }
    ui.PopStyleVar(2);
    if (!ui.IsWindowHovered(kHoveredAnyWindow) && !ui.IsItemHovered() && ui.IsMouseClicked(0))
        state.filterOpen = false;
}

bool DebugModeOn() {
    try {
        return GetRegisteredVar<bool>("EnableDebugMode");
    } catch (const std::runtime_error& e) {
        // Reported once: the console is asked every frame.
        static bool reported = false;
        if (!reported) LOG.Error(std::string("[Console] ") + e.what(), 0, kSource, __LINE__);
        reported = true;
        return false;
    }
}

// A console that was not drawn last frame has just opened: its line takes the keyboard.
void FocusLineWhenOpened() {
    static int lastDrawnFrame = -1;
    const int frame = ImGui::GetFrameCount();
    if (frame != lastDrawnFrame + 1) state.refocus = true;
    lastDrawnFrame = frame;
}

}  // namespace

Console* g_console = ObjectPool<Console>::Acquire();

ConsoleState& GetConsoleState() {
    return state;
}

Console::Console() = default;

Console::~Console() {
    ClearInput();
    state.refocus = false;
    state.filterOpen = false;
    LOG.Destroy("Console destroyed", 0);
}

void RunConsoleLine(const std::string& line) {
    std::string name, value;
    SplitAssignment(line, name, value);
    if (const RegisteredVar* var = FindVariableByShortName(name)) {
        if (value.empty())
            LOG.Info(name + " = " + VariableValueText(*var), 0);
        else
            AssignVariable(*var, name, value);
        return;
    }
    if (CallFunction(line)) return;
    // An unknown command is answered by the commands' own warning alone.
    if (ConsoleCommands::HasCommand(line)) LOG.Input("Executed command: " + line, 0);
    ConsoleCommands::ExecuteCommand(line);
}

void DrawConsoleLog(const std::deque<LogEntry>& logs, std::uint64_t changes, const ImVec2& size) {
    IUIContext& ui = *g_UIContext;
    // The shown lines' indexes, rebuilt only when the log or the filter changed: a frame
    // then costs the visible lines, not the whole log.
    static struct {
        bool valid = false;
        std::uint64_t changes = 0;
        const std::deque<LogEntry>* logs = nullptr;
        std::size_t size = 0;  // never index past a list that was swapped under the same count
        bool shown[kLevelCount] = {};
        std::vector<std::uint32_t> rows;
    } cache;
    bool shown[kLevelCount] = {};
    for (const auto& [level, on] : state.levelFilter)
        if (level >= 0 && level < kLevelCount) shown[level] = on;
    if (!cache.valid || cache.changes != changes || cache.logs != &logs || cache.size != logs.size() ||
        !std::equal(shown, shown + kLevelCount, cache.shown)) {
        cache.rows.clear();
        std::uint32_t index = 0;
        for (const LogEntry& entry : logs) {
            const int level = entry.level;
            if (level >= 0 && level < kLevelCount && shown[level]) cache.rows.push_back(index);
            ++index;
        }
        std::copy(shown, shown + kLevelCount, cache.shown);
        cache.changes = changes;
        cache.logs = &logs;
        cache.size = logs.size();
        cache.valid = true;
    }
    const std::vector<std::uint32_t>& visible = cache.rows;
    if (ui.BeginChild("ConsoleScroll", size, false, ImGuiWindowFlags_HorizontalScrollbar)) {
        const bool atBottom = ui.GetScrollY() >= ui.GetScrollMaxY() - 10.0f;
        ImGuiListClipper clipper;
        clipper.Begin(static_cast<int>(visible.size()));
        while (clipper.Step()) {
            for (int row = clipper.DisplayStart; row < clipper.DisplayEnd; ++row) {
                const LogEntry& entry = logs[visible[static_cast<std::size_t>(row)]];
                ui.PushStyleColor(ImGuiCol_Text, StyleOf(entry.level).colour);
                ui.TextUnformatted(entry.message.c_str(), entry.message.c_str() + entry.message.size());
                ui.PopStyleColor(1);
            }
        }
        clipper.End();
        if (atBottom) ui.SetScrollHereY(1.0f);
    }
    ui.EndChild();
}

void Console::DrawConsole() {
    IUIContext* context = g_UIContext;
    if (!context || !DebugModeOn()) return;
    FocusLineWhenOpened();
    IUIContext& ui = *context;
    ui.SetNextWindowBgAlpha(0.9f);
    ui.SetNextWindowPos(ImVec2(0, 0), kCondFirstUseEver);
    ui.SetNextWindowSize(ImVec2(600, 300), kCondFirstUseEver);
    if (ui.Begin("Console Panel", nullptr, ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoCollapse)) {
        const ImVec2 region = ui.GetContentRegionAvail();
        LOG.ReadLogs([&](const std::deque<LogEntry>& logs, std::uint64_t changes) {
            DrawConsoleLog(logs, changes, ImVec2(region.x, region.y - 60.0f));
        });
        bool inputActive = false;
        DrawInputRow(ui, region.x, inputActive);
        if (state.lastInput != state.input) BuildSuggestions();
        if (!HandleSuggestionKeys(ui, inputActive)) {
            if (inputActive && ui.IsKeyPressed(kKeyEnter) && state.selected < 0) {
                const std::string line = state.input;
                ClearInput();
                state.refocus = true;  // Enter ended the edit; the next line is typed at once
                RunConsoleLine(line);
            }
            DrawSuggestionOverlay(ui);
            DrawFilterWindow(ui);
        }
    }
    ui.End();
}

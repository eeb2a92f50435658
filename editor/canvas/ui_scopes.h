// Scopes that pair every push with its pop, also when a draw throws: Debian's ImGui
// asserts on an unbalanced stack.
#pragma once

#include <string>

#include "orvRender/ui_context.h"

namespace canvas {

// Style variables and colours pushed through it are popped by Pop or at the end of the scope.
class StyleScope {
public:
    explicit StyleScope(IUIContext& context) : ui(context) {}
    ~StyleScope() { Pop(); }
    StyleScope(const StyleScope&) = delete;
    StyleScope& operator=(const StyleScope&) = delete;

    void Var(int index, float value) {
        ui.PushStyleVar(index, value);
        ++vars;
    }
    void Var(int index, const ImVec2& value) {
        ui.PushStyleVar(index, value);
        ++vars;
    }
    void Color(int index, ImU32 color) {
        ui.PushStyleColor(index, color);
        ++colors;
    }
    void Pop() {
        if (colors) ui.PopStyleColor(colors);
        if (vars) ui.PopStyleVar(vars);
        colors = vars = 0;
    }

private:
    IUIContext& ui;
    int vars = 0;
    int colors = 0;
};

// An identifier scope, popped by Pop or at the end of the scope.
class IdScope {
public:
    IdScope(IUIContext& context, const std::string& id) : ui(context) { ui.PushID(id.c_str()); }
    ~IdScope() { Pop(); }
    IdScope(const IdScope&) = delete;
    IdScope& operator=(const IdScope&) = delete;

    void Pop() {
        if (open) ui.PopID();
        open = false;
    }

private:
    IUIContext& ui;
    bool open = true;
};

// A child region, ended at the end of the scope whatever BeginChild returned.
class ChildScope {
public:
    ChildScope(IUIContext& context, const char* id, const ImVec2& size, bool border, int flags = 0)
        : ui(context) {
        ui.BeginChild(id, size, border, flags);
    }
    ~ChildScope() { ui.EndChild(); }
    ChildScope(const ChildScope&) = delete;
    ChildScope& operator=(const ChildScope&) = delete;

private:
    IUIContext& ui;
};

// What a Begin opened (a window without a close box, a popup or a modal), ended by the
// matching End at the end of the scope, only when it opened.
template <void (IUIContext::*End)()>
class OpenedScope {
public:
    OpenedScope(IUIContext& context, bool opened) : ui(context), open(opened) {}
    ~OpenedScope() {
        if (open) (ui.*End)();
    }
    OpenedScope(const OpenedScope&) = delete;
    OpenedScope& operator=(const OpenedScope&) = delete;

    explicit operator bool() const { return open; }

private:
    IUIContext& ui;
    bool open;
};

using WindowScope = OpenedScope<&IUIContext::EndWindow>;
using PopupScope = OpenedScope<&IUIContext::EndPopup>;

}  // namespace canvas

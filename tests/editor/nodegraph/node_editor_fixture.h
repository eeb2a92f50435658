// The Node Editor driven by scripted headless frames through a recording UI context
// that stands in for g_UIContext, over a fresh g_GraphExecutor and editor state.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "orvEditor/editor_globals.h"
#include "orvEditor/editor_variables.h"
#include "orvEditor/node_editor.h"
#include "recording_ui_context.h"

namespace orv::test {

using Properties = std::initializer_list<std::pair<const char*, const char*>>;

class NodeEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = g_UIContext;
        g_UIContext = &ui;
        ui.Create();
        g_GraphExecutor = NodeGraphExecutor{};
        g_NodeEditorState = NodeEditorState{};
        g_GraphVariables = GraphVariableRegistry{};
        g_LocalVarNames.clear();
        GetRegisteredVar<bool>("ui_editor_mode") = true;
        Frame();  // lays the window out, so the canvas origin is known
    }
    void TearDown() override {
        ui.Destroy();
        g_UIContext = saved;
    }

    // One frame of the Node Editor window with the current input; false when the frame
    // itself had to be recovered.
    bool Frame() {
        ui.inner.SetFrameInput(input);
        return orvrender::RunUIFrame(ui, [&] {
            DrawNodeEditor();
            ui.End();
        });
    }
    void MoveTo(ImVec2 p) {
        input.mousePos = p;
        Frame();
    }
    void Press(int button = 0) {
        input.mouseDown[button] = true;
        Frame();
    }
    void Release(int button = 0) {
        input.mouseDown[button] = false;
        Frame();
    }
    void Click(ImVec2 p, int button = 0) {
        MoveTo(p);
        Press(button);
        Release(button);
    }
    // Clicks the nth widget drawn last frame with this label; false when there is none.
    bool ClickItem(const std::string& label, int nth = 0) {
        const RecordedItem* item = ui.Find(label, nth);
        if (!item) return false;
        Click(item->Centre());
        return true;
    }
    void Keys(std::initializer_list<int> keys) {
        input.keysDown = keys;
        Frame();
        input.keysDown.clear();
        Frame();
    }
    // Clicks the field (the first field of a vector near its left end), selects its text
    // and types text over it.
    bool TypeInto(const std::string& label, const std::string& text, int nth = 0) {
        const RecordedItem* item = ui.Find(label, nth);
        if (!item) return false;
        Click(ImVec2(item->min.x + 8, item->Centre().y));
        input.keysDown = {527, 546};  // Ctrl+A
        Frame();
        input.keysDown.clear();
        input.typed = text;
        Frame();
        input.typed.clear();
        Frame();
        return true;
    }

    // A node added by hand at a canvas position, with pins and properties.
    Node& AddNode(const char* name, NodeType type, ImVec2 position, Properties properties = {},
                  std::initializer_list<const char*> inputs = {},
                  std::initializer_list<const char*> outputs = {}) {
        Node node;
        node.id = g_GraphExecutor.NextNodeId();
        node.name = name;
        node.type = type;
        node.position = position;
        for (const auto& [key, value] : properties) node.set_property(key, value);
        for (const char* pin : inputs) node.inputs.push_back(NodePort{pin, 0, {}, {}, {}, 0});
        for (const char* pin : outputs) node.outputs.push_back(NodePort{pin, 1, {}, {}, {}, 0});
        return g_GraphExecutor.AddNode(node);
    }
    ImVec2 Pin(std::int32_t id, const char* pin, bool output) {
        return GetPinScreenPos(id, pin, output, g_NodeEditorState.canvasOrigin);
    }
    // A screen point inside the node, below its title.
    ImVec2 Inside(std::int32_t id, ImVec2 offset = ImVec2(40, 14)) {
        const Node* node = g_GraphExecutor.GetNodeById(id);
        const ImVec2 origin = g_NodeEditorState.canvasOrigin;
        return ImVec2(origin.x + node->position.x + offset.x, origin.y + node->position.y + offset.y);
    }

    RecordingUIContext ui;
    orvrender::HeadlessInput input;

private:
    IUIContext* saved = nullptr;
};

}  // namespace orv::test

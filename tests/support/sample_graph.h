// A graph in g_GraphExecutor with every look the node editor draws: built-in kinds,
// variable_set nodes of several types with their inline editors, variable nodes,
// call_func nodes, and a link from each node to the next one that has inputs.
#pragma once

#include <cstdint>
#include <string>

#include "orvCore/graph_variable_registry.h"
#include "orvCore/registered_var.h"
#include "orvEditor/editor_globals.h"
#include "orvEditor/function_registry.h"

namespace orv::test {

struct SampleVariables {
    float speed = 1.0f;
    Vec3 target{1.0f, 2.0f, 3.0f};
    std::string title = "door";
};

// Registers the sample's local variables (storage in vars) and fills g_GraphExecutor
// with count nodes on a grid of columns, each cell step pixels wide and high; without
// inlineEditors the variable_set nodes (which draw widgets) are Timers instead.
inline void BuildSampleGraph(SampleVariables& vars, int count, int columns, ImVec2 step,
                             bool inlineEditors = true) {
    g_GraphVariables.RegisterVariable("speed", &vars.speed, VarType::Float);
    g_GraphVariables.RegisterVariable("target", &vars.target, VarType::Vec3);
    g_GraphVariables.RegisterVariable("title", &vars.title, VarType::String);
    const std::string function = GetFunctionRegistry().empty() ? "" : GetFunctionRegistry().front().name;
    for (int i = 0; i < count; ++i) {
        const ImVec2 at(20.0f + step.x * static_cast<float>(i % columns),
                        20.0f + step.y * static_cast<float>(i / columns));
        const int look = i % 12;
        switch (!inlineEditors && look >= 6 && look <= 8 ? 0 : look) {
            case 0:
                g_GraphExecutor.CreateTimerNode(at);
                break;
            case 1:
                g_GraphExecutor.CreateConditionalPassNode(at);
                break;
            case 2:
                g_GraphExecutor.CreateDelayInterpNode(at);
                break;
            case 3:
                g_GraphExecutor.CreateMoveToNode(at);
                break;
            case 4:
                g_GraphExecutor.CreateKeyPressNode("A", "key_down", at);
                break;
            case 5:
                g_GraphExecutor.CreateMouseClickNode("Left", "mouse_down", at);
                break;
            case 6:
                g_GraphExecutor.CreateVariableSetNode("speed", at);
                break;
            case 7:
                g_GraphExecutor.CreateVariableSetNode("target", at);
                break;
            case 8:
                g_GraphExecutor.CreateVariableSetNode("title", at);
                break;
            case 9: {
                Node node;
                node.id = g_GraphExecutor.NextNodeId();
                node.name = "target";
                node.type = Variable;
                node.position = at;
                node.properties = {{"kind", "variable"}, {"type", "vec3"}, {"value", "1,2,3"}};
                node.outputs.push_back(NodePort{"target", 1, {}, {}, {}, 0});
                g_GraphExecutor.AddNode(node);
                break;
            }
            case 10:
                g_GraphExecutor.CreateNodeFromAutoFunction(function, at);
                break;
            default:
                g_GraphExecutor.CreateTickNode(at);
                break;
        }
    }
    const auto nodes = g_GraphExecutor.Nodes();
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        std::size_t to = (i + 1) % nodes.size();
        while (nodes[to].inputs.empty()) to = (to + 1) % nodes.size();
        if (nodes[i].outputs.empty()) continue;
        g_GraphExecutor.CreateLink(nodes[i].id, nodes[i].outputs.front().name, nodes[to].id,
                                   nodes[to].inputs.back().name);
    }
}

}  // namespace orv::test

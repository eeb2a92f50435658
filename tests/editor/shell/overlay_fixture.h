// Overlay tests: the editor's UI context headless, without anti-aliasing so that a line is four
// vertices and a filled triangle three, a camera, and frames that run the overlay under test.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>

#include "orvEditor/editor_globals.h"
#include "orvGeometry/geometry.h"
#include "orvModelCreator/model_creator.h"
#include "orvModelCreator/tool_state.h"
#include "orvRender/default_ui_context.h"
#include "orvRender/render_globals.h"

namespace orv::test {

class OverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        orvmc::ResetState();
        Context().Create();
        ImGuiStyle& style = g_UIContext->GetStyle();
        style.AntiAliasedLines = style.AntiAliasedLinesUseTex = style.AntiAliasedFill = false;
        LookFrom(glm::vec3(0, 0, 10), glm::vec3(0));
        input.mousePos = ImVec2(640, 360);
    }
    void TearDown() override {
        Context().Destroy();
        camera = Camera{};
        orvmc::ResetState();
    }

    static DefaultUIContext& Context() { return *static_cast<DefaultUIContext*>(g_UIContext); }

    // A perspective camera at eye looking at target, its vectors matching its view.
    static void LookFrom(const glm::vec3& eye, const glm::vec3& target, const glm::vec3& up = {0, 1, 0}) {
        camera.position = eye;
        camera.front = glm::normalize(target - eye);
        camera.right = glm::normalize(glm::cross(camera.front, up));
        camera.up = glm::cross(camera.right, camera.front);
        camera.view = glm::lookAt(eye, target, up);
        camera.projection = glm::perspective(glm::radians(60.0f), 1280.0f / 720.0f, 0.1f, 1000.0f);
    }
    static ImVec2 Screen(const glm::vec3& point) {
        const glm::vec2 p =
            orvgeom::meshGeometry::WorldToScreen(point, camera.view, camera.projection, glm::vec2(1280, 720));
        return ImVec2(p.x, p.y);
    }

    // One frame with the current input; draw runs inside it.
    void Frame(const std::function<void()>& draw) {
        Context().SetFrameInput(input);
        orvrender::RunUIFrame(*g_UIContext, [&] {
            draw();
            g_UIContext->End();
        });
    }

    orvrender::HeadlessInput input;
};

// The vertices of that colour on a draw list.
inline int CountColour(const ImDrawList* list, ImU32 colour) {
    int count = 0;
    for (const ImDrawVert& vertex : list->VtxBuffer) count += vertex.col == colour;
    return count;
}

// The mean position of the vertices of that colour.
inline ImVec2 CentreOf(const ImDrawList* list, ImU32 colour) {
    ImVec2 sum(0, 0);
    int count = 0;
    for (const ImDrawVert& vertex : list->VtxBuffer) {
        if (vertex.col != colour) continue;
        sum.x += vertex.pos.x;
        sum.y += vertex.pos.y;
        ++count;
    }
    return count ? ImVec2(sum.x / count, sum.y / count) : ImVec2(NAN, NAN);
}

}  // namespace orv::test

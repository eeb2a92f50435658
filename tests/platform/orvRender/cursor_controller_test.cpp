// The renderer's cursor controller without a window: hiding tells ImGui to leave the
// cursor alone (its GLFW back end would show it again), showing gives the cursor back.
#include "orvRender/cursor_controller.h"

#include <gtest/gtest.h>

#include "orvRender/default_ui_context.h"

namespace {

TEST(CursorControllerTest, HideKeepsImGuiFromChangingTheCursorUntilShow) {
    EXPECT_EQ(g_CursorController, &RendererCursor());
    GlfwCursorController cursor;
    cursor.Hide();  // without an ImGui context: only the state
    EXPECT_TRUE(cursor.IsHidden());
    cursor.Show();

    DefaultUIContext context;
    context.Create();
    ImGuiIO& io = *context.GetIO();
    cursor.Hide();
    cursor.Hide();
    EXPECT_TRUE(io.ConfigFlags & ImGuiConfigFlags_NoMouseCursorChange);
    cursor.Show();
    EXPECT_FALSE(cursor.IsHidden());
    EXPECT_FALSE(io.ConfigFlags & ImGuiConfigFlags_NoMouseCursorChange);
    double x = 1, y = 1;
    cursor.GetPosition(x, y);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 0.0);
    context.Destroy();
}

}  // namespace

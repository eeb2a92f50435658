// The mouse cursor of the UI window: hidden while something drags it, shown again after,
// read and placed in window pixels.
#pragma once

struct GLFWwindow;

class ICursorController {
public:
    virtual ~ICursorController() = default;
    // Hides the cursor; repeating it is harmless.
    virtual void Hide() = 0;
    // Shows the cursor again; repeating it is harmless.
    virtual void Show() = 0;
    // True between Hide and Show.
    virtual bool IsHidden() const = 0;
    // The cursor position in window pixels (0, 0 without a window).
    virtual void GetPosition(double& x, double& y) = 0;
    // Places the cursor in window pixels (nothing without a window).
    virtual void SetPosition(double x, double y) = 0;
};

// The cursor of a GLFW window. While hidden, ImGui is told not to change the cursor, or
// its GLFW back end would show it again on the next frame.
class GlfwCursorController final : public ICursorController {
public:
    // The window whose cursor this controls; null (the default) for none.
    void SetWindow(GLFWwindow* window);

    void Hide() override;
    void Show() override;
    bool IsHidden() const override;
    void GetPosition(double& x, double& y) override;
    void SetPosition(double x, double y) override;

private:
    GLFWwindow* window = nullptr;
    bool hidden = false;
};

// The UI window's cursor; points at the renderer's own GLFW controller unless replaced.
extern ICursorController* g_CursorController;
// The renderer's own controller, told about the window by DefaultUIContext::UseWindow.
GlfwCursorController& RendererCursor();

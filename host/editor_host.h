// The one start-up path of the editor for the window, the headless run and the tests: the
// editor is started once, then ticked frame by frame with the display size kept current.
#pragma once

#include <memory>

struct GLFWwindow;
class DefaultUIContext;
class UIEditor;
class UITextures;

class EditorHost {
public:
    // Drives the editor in context; with a window, its key, button and cursor callbacks go
    // to the registered input callbacks (installed before ImGui's back end, which chains them).
    explicit EditorHost(DefaultUIContext& context, GLFWwindow* window = nullptr);
    // Destroys the editor (the UI context with it), then uninstalls and deletes the UI
    // textures: call it while the GL context is current.
    ~EditorHost();
    EditorHost(const EditorHost&) = delete;
    EditorHost& operator=(const EditorHost&) = delete;

    // Loads the UI textures (with GL when there is a window; a failure is logged and the start
    // goes on without them), then InitEditor, whose panels find their textures by name; false,
    // with the exception logged, when InitEditor threw.
    bool Start();
    // SCR_WIDTH, SCR_HEIGHT and the camera's aspect from the display, then one editor frame,
    // ended: its draw data is ready for the context's DrawUI. What escapes the frame is
    // logged and the frame recovered; false then.
    bool Frame();

    UIEditor& Editor() { return *editor; }

private:
    DefaultUIContext& context;
    GLFWwindow* window;
    std::unique_ptr<UITextures> textures;  // installed from construction on, outliving the editor
    std::unique_ptr<UIEditor> editor;
};

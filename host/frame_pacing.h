// How the window spends its frames: at most "max_fps" of them a second, and a frame that
// would show what is already on screen is not drawn again.
#pragma once

#include <cstddef>
#include <vector>

struct GLFWwindow;
struct ImDrawData;

// Holds the frames to the "max_fps" setting (default 60) even where the swap interval is
// not honoured (Xvfb, some drivers). It waits on events, so a close request ends the wait.
class FramePacer {
public:
    FramePacer();
    // Returns when the next frame is due or the window was asked to close.
    void WaitForNextFrame(GLFWwindow* window);

private:
    const double period;
    double next = 0.0;  // GLFW's clock
};

// Tells whether a frame's draw data differs from the last one drawn. The window's own
// redraw requests (an uncovered window) count as a change.
class RedrawFilter {
public:
    explicit RedrawFilter(GLFWwindow* window);
    // Takes its redraw callback off the window.
    ~RedrawFilter();
    RedrawFilter(const RedrawFilter&) = delete;
    RedrawFilter& operator=(const RedrawFilter&) = delete;

    // True when the frame must be drawn; remembers it as the one on screen.
    bool Changed(const ImDrawData& data, int framebufferWidth, int framebufferHeight);

private:
    GLFWwindow* window;
    std::vector<std::size_t> shown;  // the signature of the frame on screen
    std::vector<std::size_t> signature;
    bool damaged = true;
};

// orvane: the host program. Starts the core from the working folder of a deployed
// program (bin/, with the archives and data folders one level up), prints the build
// information, starts the editor and runs its frames: in a 1280x720 window (GLFW,
// OpenGL 3.3 core), or headless with --headless. A failed editor start-up exits 1.
// Usage: orvane [--headless] [--frames N] [--screenshot FILE]
#include <GLFW/glfw3.h>

#include <imgui.h>

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "editor_host.h"
#include "frame_pacing.h"
#include "orvCore/build_info.h"
#include "orvCore/config.h"
#include "orvCore/core.h"
#include "orvCore/logger.h"
#include "orvEditor/editor_globals.h"
#include "orvLua/unwind.h"
#include "orvRender/default_ui_context.h"
#include "orvRender/render_globals.h"
#include "orvResources/resource_factories.h"
#include "screenshot.h"

namespace {

struct Options {
    bool headless = false;
    long frames = -1;  // -1: until the window closes (one frame when headless)
    std::string screenshot;
};

// Paths as a deployed program sees them from its bin/ folder.
void FillPaths(ConfigPaths& paths) {
    paths.rootPath = "../";
    paths.binPath = "./";
    paths.configsPath = "../configs/";
    paths.scriptsPath = "../scripts/";
    paths.contentPath = "../content/";
    paths.shadersPath = "../shaders/";
    paths.projectsPath = "../projects/";
    paths.logPath = "./_log.cn";
    paths.settingsConfigPath = "../configs/settings.cfg";
    paths.editorConfigPath = "../configs/editor.cfg";
}

bool ParseCount(std::string_view text, long& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size() && out >= 0;
}

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frames" && hasValue) {
            if (!ParseCount(argv[++i], options.frames)) return false;
        } else if (arg == "--screenshot" && hasValue) {
            options.screenshot = argv[++i];
        } else {
            return false;
        }
    }
    return !(options.headless && !options.screenshot.empty());
}

// The window's frames until it closes or options.frames are done; a frame that shows what
// is already on screen is not drawn again. 1 when the screenshot could not be written.
int RunWindowFrames(EditorHost& host, DefaultUIContext& context, GLFWwindow* window, const Options& options) {
    FramePacer pacer;
    RedrawFilter redraw(window);
    int status = 0;
    for (long frame = 0; (options.frames < 0 || frame < options.frames) && !glfwWindowShouldClose(window);
         ++frame) {
        glfwPollEvents();
        host.Frame();
        int width = 0, height = 0;
        glfwGetFramebufferSize(window, &width, &height);
        const bool screenshot = !options.screenshot.empty() && frame + 1 == options.frames;
        const ImDrawData* data = ImGui::GetDrawData();
        if (screenshot || (data != nullptr && redraw.Changed(*data, width, height))) {
            glViewport(0, 0, width, height);
            glClearColor(0.16f, 0.17f, 0.19f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            context.DrawUI();
            if (screenshot && !SaveScreenshot(options.screenshot, width, height)) {
                std::fprintf(stderr, "orvane: cannot write the screenshot %s\n", options.screenshot.c_str());
                status = 1;
            }
            glfwSwapBuffers(window);
        }
        pacer.WaitForNextFrame(window);
    }
    return status;
}

// The one start-up path of window, headless run and tests: the editor starts once and runs
// the frames (headless: one unless --frames says); it is destroyed before the window, while
// the GL context is current.
int RunEditor(DefaultUIContext& context, GLFWwindow* window, const Options& options) {
    EditorHost host(context, window);
    if (!host.Start()) {
        std::fprintf(stderr, "orvane: the editor did not start (see the log)\n");
        return 1;
    }
    if (window != nullptr) return RunWindowFrames(host, context, window, options);
    for (long frame = 0; frame < (options.frames < 0 ? 1 : options.frames); ++frame) host.Frame();
    return 0;
}

GLFWwindow* OpenWindow() {
    // Called from GLFW's C code: nothing may escape it.
    glfwSetErrorCallback([](int code, const char* text) {
        try {
            LOG.Error("[GLFW] error " + std::to_string(code) + ": " + (text ? text : ""), 0, "main.cpp",
                      __LINE__);
        } catch (...) {
            if (orvlua::IsLuaUnwind()) throw;
        }
    });
    if (!glfwInit()) return nullptr;
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    GLFWwindow* window = glfwCreateWindow(SCR_WIDTH, SCR_HEIGHT, "Orvane Engine", nullptr, nullptr);
    if (window == nullptr) {
        glfwTerminate();
        return nullptr;
    }
    glfwMakeContextCurrent(window);
    glfwSwapInterval(1);
    return window;
}

// The window run: the editor in a window until it closes or the frames are done.
int RunWindowed(DefaultUIContext& context, const Options& options) {
    GLFWwindow* window = OpenWindow();
    if (window == nullptr) {
        std::fprintf(stderr, "orvane: cannot open a window with OpenGL 3.3 (is a display available?)\n");
        return 1;
    }
    const int status = RunEditor(context, window, options);
    glfwDestroyWindow(window);
    glfwTerminate();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options) || (!options.screenshot.empty() && options.frames <= 0)) {
        std::fprintf(stderr,
                     "usage: orvane [--headless] [--frames N] [--screenshot FILE]\n"
                     "  --screenshot needs a window and --frames N (N > 0)\n");
        return 2;
    }
    FillPaths(CONFIG::PATHS);
    Core core;
    core.InitCore();
    ApplyResourceLimitSettings();
    PrintBuildInfo();
    std::fflush(stdout);
    auto& context = static_cast<DefaultUIContext&>(*g_UIContext);
    const int status =
        options.headless ? RunEditor(context, nullptr, options) : RunWindowed(context, options);
    core.Shutdown();
    return status;
}

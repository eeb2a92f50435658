// Fuzzes the panel file reader: the input bytes are a panel file. Nothing may crash, leak or
// hang (the data budget and memory cap stop runaway chunks). A file the reader refuses must
// leave the canvas exactly as it was; a file it takes must become the canvas, draw for a few
// headless frames in run and edit mode without a crash or an assertion, and save to a text
// that reads back to itself. Seeds: tests/fuzz/corpus/panel_file_fuzz.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "orvEditor/canvas_ui.h"
#include "orvEditor/editor_globals.h"
#include "orvEditor/editor_variables.h"
#include "orvEditor/panel_file.h"
#include "orvEditor/value_elements.h"
#include "orvRender/default_ui_context.h"
#include "quiet_streams.h"

namespace {

// Larger canvases are not read back: the second read would only slow the fuzzing down.
constexpr std::size_t kMaxRereadText = 1 << 20;

// The canvas every input starts from.
void Fill() {
    panels.clear();
    UIPanel panel;
    panel.id = panel.name = "kept";
    auto label = std::make_unique<UILabel>();
    label->id = "label";
    label->text = "still here";
    panel.elements.push_back(std::move(label));
    panels.push_back(std::move(panel));
}

// Three frames, the last two in edit mode with the first element selected, the grid on and
// the left button pressed over the canvas, so the edit-mode paths draw too.
void DrawFrames() {
    bool& editMode = GetRegisteredVar<bool>("ui_editor_mode");
    GetRegisteredVar<bool>("ui_show_greed_canvas") = true;
    g_canvas.selectedPanel = g_canvas.selectedElement = 0;
    orvrender::HeadlessInput input;
    input.mousePos = ImVec2(60, 60);
    for (int frame = 0; frame < 3; ++frame) {
        editMode = frame > 0;
        input.mouseDown[0] = frame == 1;
        static_cast<DefaultUIContext*>(g_UIContext)->SetFrameInput(input);
        const bool clean = orvrender::RunUIFrame(*g_UIContext, [] {
            ImVec2 scale(1.5f, 1.0f), origin(10, 20);
            g_canvas.DrawAllPanels(scale, origin);
            g_UIContext->End();
        });
        if (!clean) std::abort();
    }
    editMode = false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string filled = [] {
        orv::fuzz::MuteStandardStreams();
        g_UIContext->Create();
        Fill();
        return PanelFileText(panels);
    }();
    Fill();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (!LoadCanvasPanelsFromText(bytes, "fuzz.lua")) {
        if (PanelFileText(panels) != filled) std::abort();
        return 0;
    }
    DrawFrames();
    const std::string saved = PanelFileText(panels);
    if (saved.size() > kMaxRereadText) return 0;
    if (!LoadCanvasPanelsFromText(saved, "saved.lua") || PanelFileText(panels) != saved) std::abort();
    return 0;
}

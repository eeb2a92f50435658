// Fuzzes the panel file reader: the input bytes are a panel file. Nothing may crash, leak or
// hang (the data budget and memory cap stop runaway chunks). A file the reader refuses must
// leave the canvas exactly as it was; a file it takes must become the canvas, which then
// saves to a text that reads back to itself. Seeds: tests/fuzz/corpus/panel_file_fuzz.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "orvEditor/canvas_ui.h"
#include "orvEditor/panel_file.h"
#include "orvEditor/value_elements.h"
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string filled = [] {
        orv::fuzz::MuteStandardStreams();
        Fill();
        return PanelFileText(panels);
    }();
    Fill();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (!LoadCanvasPanelsFromText(bytes, "fuzz.lua")) {
        if (PanelFileText(panels) != filled) std::abort();
        return 0;
    }
    const std::string saved = PanelFileText(panels);
    if (saved.size() > kMaxRereadText) return 0;
    if (!LoadCanvasPanelsFromText(saved, "saved.lua") || PanelFileText(panels) != saved) std::abort();
    return 0;
}

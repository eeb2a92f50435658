// Calls every registered function by name with arbitrary argument texts (any count).
// Input: two bytes of function index (low byte first; the list holds more than 256), then
// the argument texts separated by NUL bytes. Runs in a scratch deployed tree (working
// folder bin/), so functions that write files (projects, UI state) write there; what they
// write is removed after every input. A small canvas and a selected model, rebuilt for
// every input, give the panel, element and material functions something to find.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "orvEditor/canvas_ui.h"
#include "orvEditor/function_registry.h"
#include "orvEditor/ui_button.h"
#include "orvEditor/ui_image.h"
#include "orvEditor/value_elements.h"
#include "orvModelCreator/model_creator.h"
#include "orvModelCreator/tool_state.h"
#include "orvRender/render_commands.h"
#include "orvRender/render_globals.h"
#include "orvResources/resources_globals.h"
#include "quiet_streams.h"

namespace {

// A temporary deployed tree, removed when the fuzzer exits.
struct ScratchTree {
    std::filesystem::path root;
    ScratchTree() {
        char pattern[] = "/tmp/orv_registry_fuzz_XXXXXX";
        if (!mkdtemp(pattern)) abort();
        root = pattern;
        std::filesystem::create_directories(root / "bin");
        std::filesystem::current_path(root / "bin");
    }
    ~ScratchTree() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    // Drops what the last input wrote, so the tree stays small.
    void Clean() const {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(root, ignored))
            if (entry.path().filename() != "bin") std::filesystem::remove_all(entry.path(), ignored);
    }
};

template <class E>
void AddElement(UIPanel& panel, const char* name) {
    auto element = std::make_unique<E>();
    element->name = name;
    element->id = name;
    panel.elements.push_back(std::move(element));
}

// Panel "P" with one element of each kind the panel functions tell apart, named by one
// letter, and a selected scene object with a mesh, in a scene with a null entry.
void ResetCanvasAndScene() {
    panels.clear();
    UIPanel panel;
    panel.name = panel.id = "P";
    AddElement<UILabel>(panel, "L");
    AddElement<UIDragFloat>(panel, "D");
    AddElement<UISliderInt>(panel, "S");
    AddElement<UISliderFloat>(panel, "F");
    AddElement<UICheckbox>(panel, "C");
    AddElement<UIDragFloat3>(panel, "V");
    AddElement<UIInputTextArea>(panel, "T");
    AddElement<UIButton>(panel, "B");
    AddElement<UIImage>(panel, "I");
    panels.push_back(std::move(panel));

    static StaticMesh part;
    static ModelObject object;
    static Scene scene;
    part.vertices.assign(3, {});
    part.indices = {0, 1, 2};
    object = ModelObject();
    object.mesh = std::make_shared<StaticMesh>(part);
    object.meshGroups = {{&part, nullptr}};
    scene.objects = {&object, nullptr};
    g_scene = &scene;
    g_SelectionManager.selectedObject = &object;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool muted = (orv::fuzz::MuteStandardStreams(), true);
    (void)muted;
    static const ScratchTree tree;
    static const bool named = [] {  // a texture and a material the fuzzer can name
        SRV_TEXTURE::loadedTextures["t"] = nullptr;
        M_Material material;
        material.name = "M";
        materialManager.addMaterial(material);
        return true;
    }();
    (void)named;
    if (size < 2) return 0;
    const auto& list = GetFunctionRegistry();
    if (list.empty()) return 0;
    const FunctionDescriptor& d = list[(data[0] | data[1] << 8) % list.size()];
    ResetCanvasAndScene();
    std::vector<std::string> args;
    std::string current;
    for (std::size_t i = 2; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current.push_back(static_cast<char>(data[i]));
        }
    }
    if (size > 2) args.push_back(current);
    d.invoker(args);
    // The console and node graph call with exactly paramCount texts.
    args.resize(d.paramCount);
    d.invoker(args);
    // The stand-ins record every call; keep their logs from growing over a long run.
    orvrender::ResetState();
    orvmc::ResetState();
    tree.Clean();
    return 0;
}

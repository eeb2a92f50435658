// Canvas figures beside their baseline: a headless frame of 20 panels holding 1,000
// elements of every class, drawn through the canvas against the same widgets at the same
// places drawn with Dear ImGui directly; and the heap allocations of an idle frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "figure_reporter.h"
#include "orvEditor/canvas_ui.h"
#include "orvEditor/editor_globals.h"
#include "orvEditor/scene_objects_element.h"
#include "orvEditor/ui_button.h"
#include "orvEditor/ui_image.h"
#include "orvEditor/value_elements.h"
#include "orvRender/default_ui_context.h"
#include "orvResources/resources_globals.h"

namespace {

// Atomic because operator new below may run on any thread. The count only rises and is never
// reset, so a reader takes the difference between two loads, as IdleFrameAllocations does.
std::atomic<long> g_allocations{0};

}  // namespace

// Every heap allocation of the process is counted. GCC cannot see that the replaced
// operators pair malloc with free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    // Counted before malloc runs, so a request that fails is counted too. The deletes leave the
    // counter alone: it tells how many requests were made, not how many blocks are live.
    ++g_allocations;
    // malloc(0) may return null, which would be taken here for lack of memory and throw, so an
    // empty request asks for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

constexpr int kPanels = 20;
constexpr int kPerPanel = 50;
// MakeElement and DirectElement each handle kinds 0 to 11 by case and 12 by default. A new kind
// needs a case in both and a higher count here.
constexpr int kClasses = 13;
constexpr int kColumns = 5;

// Sets the shared context up on the first call and hands back the same one afterwards. The cast is
// unchecked, so g_UIContext must already point to a DefaultUIContext.
DefaultUIContext& Context() {
    static DefaultUIContext* context = [] {
        auto* made = static_cast<DefaultUIContext*>(g_UIContext);
        made->SetDisplaySize(ImVec2(4000, 4000));  // every panel on screen, none clipped
        made->Create();
        return made;
    }();
    return *context;
}

// A made-up handle that is not null. ImGui treats a texture id as opaque, so it serves both the
// canvas, through loadedTextures, and the direct ImGui::Image call.
void* Texture() {
    return reinterpret_cast<void*>(std::intptr_t{5});
}

// The kind picks the class and the index only makes the label. DirectElement casts by the same
// kind number without a check, so the order of the cases must agree in both functions.
std::unique_ptr<UIElement> MakeElement(int kind, int index) {
    const std::string label = "Item " + std::to_string(index);
    switch (kind) {
        case 0: {
            auto e = std::make_unique<UIButton>();
            e->label = label;
            return e;
        }
        case 1: {
            auto e = std::make_unique<UICheckbox>();
            e->label = label;
            return e;
        }
        case 2: {
            auto e = std::make_unique<UILabel>();
            e->text = "Label text " + label;
            return e;
        }
        case 3: {
            auto e = std::make_unique<UIDragFloat3>();
            e->label = label;
            return e;
        }
        case 4:
            return std::make_unique<UISeparator>();
        case 5: {
            auto e = std::make_unique<UISliderInt>();
            e->label = label;
            return e;
        }
        case 6: {
            auto e = std::make_unique<UISliderFloat>();
            e->label = label;
            return e;
        }
        case 7: {
            auto e = std::make_unique<UIDragFloat>();
            e->label = label;
            return e;
        }
        case 8: {
            auto e = std::make_unique<UIComboBox>();
            e->label = label;
            return e;
        }
        case 9: {
            auto e = std::make_unique<UIImage>();
            // The direct side draws a bare image without a caption, so the label is emptied here
            // too.
            e->label.clear();
            // The key under which BuildCanvas registers the texture.
            e->imagePaths = {"bench"};
            return e;
        }
        case 10: {
            auto e = std::make_unique<UIInputTextArea>();
            // ImGui hides what follows "##" but still uses it for the widget's id, so "##Item 10"
            // shows no caption beside the box.
            e->label = std::string("##").append(label);
            *e->text = "Some text";
            return e;
        }
        case 11:
            return std::make_unique<UIProgressBar>();
        default:
            return std::make_unique<Cross2DWindow>();
    }
}

// Fills the global panels list that both benchmarks draw. Clearing it first matters because the
// library calls a benchmark function many times, and panels would otherwise pile up.
void BuildCanvas() {
    SRV_TEXTURE::loadedTextures["bench"] = Texture();
    panels.clear();
    // Runs on across panels instead of restarting, so each panel begins with a different kind than
    // the one before: panel 1 starts at index 50, and 50 % 13 is 11, a progress bar. Of the 1,000
    // elements, kinds 0 to 11 appear 77 times and kind 12 appears 76 times.
    int index = 0;
    for (int p = 0; p < kPanels; ++p) {
        UIPanel panel;
        panel.name = "Panel " + std::to_string(p);
        panel.id = panel.name;
        panel.isStatic = true;
        // Five panels to a row: panel 7 lands in column 2, row 1, at (1560, 980). The last, panel
        // 19, starts at (3120, 2940) and ends at (3890, 3910), inside the 4000 by 4000 display.
        panel.position = ImVec2(static_cast<float>(p % 5) * 780.0f, static_cast<float>(p / 5) * 980.0f);
        panel.size = ImVec2(770, 970);
        for (int e = 0; e < kPerPanel; ++e, ++index) {
            std::unique_ptr<UIElement> element = MakeElement(index % kClasses, index);
            char id[16];
            std::snprintf(id, sizeof id, "e%d", index);
            element->id = id;
            // Relative to the panel's corner. Element 49 sits in column 4, row 9, at (605, 885)
            // and with its size of 140 by 30 ends at (745, 915), so the grid stays inside the 770
            // by 970 panel.
            element->position = ImVec2(static_cast<float>(e % kColumns) * 150.0f + 5.0f,
                                       static_cast<float>(e / kColumns) * 95.0f + 30.0f);
            element->size = ImVec2(140, 30);
            panel.elements.push_back(std::move(element));
        }
        panels.push_back(std::move(panel));
    }
}

void CanvasFrame() {
    IUIContext& ui = Context();
    ui.BeginFrame();
    // A scale of one and an origin of zero keep the panel positions as plain pixels, the same
    // places DirectElement computes.
    ImVec2 scale(1, 1), origin(0, 0);
    g_canvas.DrawAllPanels(scale, origin);
    // Closes the root window that BeginFrame leaves open, which has to happen before EndFrame.
    ui.End();
    ui.EndFrame();
    ui.DrawUI();
}

void BM_CanvasFrame(benchmark::State& state) {
    // Called ahead of the loop so that creating the context and building the panels stay out of
    // the timing.
    Context();
    BuildCanvas();
    for (auto _ : state) CanvasFrame();
    state.SetItemsProcessed(state.iterations() * kPanels * kPerPanel);
}

// The same panels and widgets, with the same style pushes, drawn with ImGui directly.
struct PushedVars {
    // Pushes the float variables in the given order and pops as many when the scope ends, so an
    // early break in a case cannot leave the stack unbalanced. Variables that take an ImVec2 don't
    // fit and are pushed by hand.
    explicit PushedVars(std::initializer_list<std::pair<int, float>> vars)
        : count(static_cast<int>(vars.size())) {
        for (const auto& [index, value] : vars) ImGui::PushStyleVar(index, value);
    }
    ~PushedVars() { ImGui::PopStyleVar(count); }
    int count;
};

// Draws one element with plain ImGui calls inside the panel window that is currently open. The
// kind must be the one the element was built with, since every cast below trusts it.
void DirectElement(int kind, const UIElement& element, const ImVec2& origin) {
    const ImVec2 pos(element.position.x + origin.x, element.position.y + origin.y);
    const ImVec2 size = element.size;
    const std::string* label = nullptr;
    ImGui::SetCursorScreenPos(pos);
    // Fixed names such as "##CheckboxHitbox" recur within a panel; the element's id on the stack
    // keeps their ImGui ids apart.
    ImGui::PushID(element.id.c_str());
    ImDrawList* draw = ImGui::GetWindowDrawList();
    switch (kind) {
        case 0: {
            const auto& b = static_cast<const UIButton&>(element);
            ImGui::PushStyleVar(ImGuiStyleVar_Alpha, 1.0f);
            ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 6.0f);
            ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(8, 6));
            // Four colours are pushed here and three variables above; the pop counts below must
            // follow any change.
            for (int c : {ImGuiCol_Button, ImGuiCol_ButtonHovered, ImGuiCol_ButtonActive, ImGuiCol_Text})
                ImGui::PushStyleColor(c, 0xff807a7a);
            ImGui::Button(b.label.c_str(), size);
            ImGui::PopStyleColor(4);
            ImGui::PopStyleVar(3);
            ImGui::IsItemHovered();
            break;
        }
        case 1: {
            const auto& c = static_cast<const UICheckbox&>(element);
            ImGui::InvisibleButton("##CheckboxHitbox", size);
            // For a size of 140 by 30 the box side is min(24, 140) = 24. It starts 4 px in and 3
            // px down, and the text begins at 4 + 24 + 8 = 36 px, centred on the box's height.
            const float s = std::min(0.8f * size.y, size.x);
            const ImVec2 box(pos.x + 4, pos.y + (size.y - s) / 2);
            draw->AddRectFilled(box, ImVec2(box.x + s, box.y + s), 0xff3c3c3c, 4.0f);
            draw->AddRect(box, ImVec2(box.x + s, box.y + s), 0xffc8c8c8, 4.0f, 0, 2.0f);
            const ImVec2 text = ImGui::CalcTextSize(c.label.c_str());
            draw->AddText(ImVec2(box.x + s + 8, box.y + (s - text.y) / 2), 0xffffffff, c.label.c_str());
            break;
        }
        case 2: {
            const auto& l = static_cast<const UILabel&>(element);
            PushedVars vars{{ImGuiStyleVar_Alpha, 1.0f}, {ImGuiStyleVar_FrameRounding, 4.0f}};
            ImGui::PushStyleColor(ImGuiCol_ChildBg, 0u);
            ImGui::PushStyleColor(ImGuiCol_Text, 0xffffffff);
            // Each label costs a child window of its own, named after its id, such as
            // "##label_e2". EndChild must follow whatever BeginChild returns, so the result is not
            // tested.
            ImGui::BeginChild(("##label_" + l.id).c_str(), size, false, 8 | 16 | 128);
            ImGui::PushTextWrapPos(0);
            // The "%s" keeps a percent sign in the text from being read as a format.
            ImGui::TextWrapped("%s", l.text.c_str());
            ImGui::PopTextWrapPos();
            ImGui::EndChild();
            ImGui::PopStyleColor(2);
            break;
        }
        case 3: {
            auto& d = const_cast<UIDragFloat3&>(static_cast<const UIDragFloat3&>(element));
            PushedVars vars{{ImGuiStyleVar_FrameRounding, 4.0f}, {ImGuiStyleVar_Alpha, 1.0f}};
            ImGui::PushStyleColor(ImGuiCol_FrameBg, 0xff3c3c3c);
            ImGui::PushStyleColor(ImGuiCol_Text, 0xffffffff);
            ImGui::SetNextItemWidth(size.x);
            ImGui::DragFloat3(d.label.c_str(), d.value->data(), 1.0f, -1000, 1000);
            ImGui::PopStyleColor(2);
            break;
        }
        case 4: {
            PushedVars vars{{ImGuiStyleVar_Alpha, 1.0f}};
            const ImVec2 p = ImGui::GetCursorScreenPos();
            draw->AddRectFilled(p, ImVec2(p.x + size.x, p.y + 5), 0xffffffff, 0);
            // Drawing through the draw list submits no item. Dummy reserves the 9 px in the layout
            // and gives the hover query at the end an item that belongs to this separator.
            ImGui::Dummy(ImVec2(size.x, 9));
            break;
        }
        case 5:
        case 6: {
            PushedVars vars{{ImGuiStyleVar_Alpha, 1.0f},
                            {ImGuiStyleVar_FrameRounding, 4.0f},
                            {ImGuiStyleVar_GrabRounding, 2.0f},
                            {ImGuiStyleVar_GrabMinSize, 8.0f}};
            // Both sliders share these six colours; only the value type and range differ, 0 to 100
            // for the integer and 0 to 1 for the float.
            for (int c : {ImGuiCol_FrameBg, ImGuiCol_Text, ImGuiCol_FrameBgHovered, ImGuiCol_FrameBgActive,
                          ImGuiCol_SliderGrab, ImGuiCol_SliderGrabActive})
                ImGui::PushStyleColor(c, 0xff464646);
            ImGui::SetNextItemWidth(size.x);
            if (kind == 5) {
                auto& s = const_cast<UISliderInt&>(static_cast<const UISliderInt&>(element));
                ImGui::SliderInt(s.label.c_str(), s.value.get(), 0, 100);
            } else {
                auto& s = const_cast<UISliderFloat&>(static_cast<const UISliderFloat&>(element));
                ImGui::SliderFloat(s.label.c_str(), s.value.get(), 0, 1, "%.3f");
            }
            ImGui::PopStyleColor(6);
            break;
        }
        case 7: {
            auto& d = const_cast<UIDragFloat&>(static_cast<const UIDragFloat&>(element));
            ImGui::SetNextItemWidth(size.x);
            ImGui::DragFloat(d.label.c_str(), d.value.get(), 1.0f, 0, 0);
            break;
        }
        case 8: {
            const auto& c = static_cast<const UIComboBox&>(element);
            label = &c.label;
            ImGui::SetNextItemWidth(size.x);
            PushedVars vars{{ImGuiStyleVar_Alpha, 1.0f}, {ImGuiStyleVar_FrameRounding, 4.0f}};
            ImGui::PushStyleColor(ImGuiCol_FrameBg, 0xff3c3c3c);
            ImGui::PushStyleColor(ImGuiCol_Text, 0xffffffff);
            // EndCombo may be called only when BeginCombo returned true, that is, while the list
            // is open. The preview reads options[0], and MakeElement adds no options, so a new
            // UIComboBox must come with at least one.
            if (ImGui::BeginCombo(label->c_str(), c.options[0].first.c_str())) ImGui::EndCombo();
            ImGui::PopStyleColor(2);
            break;
        }
        case 9: {
            PushedVars vars{{ImGuiStyleVar_Alpha, 1.0f}};
            ImGui::Image(Texture(), size);
            break;
        }
        case 10: {
            auto& t = static_cast<const UIInputTextArea&>(element);
            // ImGui edits a plain character array, so the text is copied in on every frame.
            // Anything beyond 4095 characters is cut, and an edit would be lost with the buffer.
            char buffer[4096];
            std::snprintf(buffer, sizeof buffer, "%s", t.text->c_str());
            PushedVars vars{{ImGuiStyleVar_FrameRounding, 4.0f}, {ImGuiStyleVar_Alpha, 1.0f}};
            ImGui::PushStyleColor(ImGuiCol_FrameBg, 0xff3c3c3c);
            ImGui::PushStyleColor(ImGuiCol_Text, 0xffffffff);
            ImGui::SetNextItemWidth(size.x);
            ImGui::InputTextMultiline(t.label.c_str(), buffer, sizeof buffer, size);
            ImGui::PopStyleColor(2);
            break;
        }
        case 11:
            ImGui::PushStyleColor(ImGuiCol_PlotHistogram, 0xff64c864u);
            // Without an overlay argument ImGui writes the percentage itself, so even this empty
            // bar draws text.
            ImGui::ProgressBar(0.0f, size);
            ImGui::PopStyleColor();
            break;
        default:
            ImGui::InvisibleButton("##CrossSection", size);
            break;
    }
    ImGui::PopID();
    // Asked for every kind after its widget is submitted. The answer is dropped; only the cost of
    // the query counts.
    ImGui::IsItemHovered();
}

void BM_ImGuiDirect(benchmark::State& state) {
    Context();
    BuildCanvas();
    ImGuiIO& io = ImGui::GetIO();
    for (auto _ : state) {
        Context().BeginFrame();
        for (const UIPanel& panel : panels) {
            ImGui::SetNextWindowPos(panel.position, ImGuiCond_Always);
            ImGui::SetNextWindowSize(panel.size, ImGuiCond_Always);
            // Three variables and one colour are pushed around the window and popped after End,
            // two variables first and this one last.
            ImGui::PushStyleVar(ImGuiStyleVar_Alpha, 1.0f);
            ImGui::PushStyleColor(ImGuiCol_WindowBg, panel.bgColor);
            ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, panel.rounding);
            ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(panel.padding, panel.padding));
            // Begin returns false for a collapsed or fully clipped window. The widgets are then
            // skipped, but End is still due, so it stands outside the if.
            if (ImGui::Begin(panel.name.c_str(), nullptr,
                             ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove)) {
                const ImVec2 origin = ImGui::GetWindowPos();
                for (std::size_t e = 0; e < panel.elements.size(); ++e) {
                    // Recovers the running number BuildCanvas gave the element from the panel's
                    // place in the vector: panel 3, element 4 gives 154, and 154 % 13 is 11, a
                    // progress bar.
                    const int index =
                        static_cast<int>(&panel - panels.data()) * kPerPanel + static_cast<int>(e);
                    DirectElement(index % kClasses, *panel.elements[e], origin);
                }
            }
            ImGui::End();
            ImGui::PopStyleVar(2);
            ImGui::PopStyleColor();
            ImGui::PopStyleVar();
        }
        // The panels have closed their own windows; this one closes the root window from
        // BeginFrame.
        ImGui::End();
        Context().EndFrame();
        Context().DrawUI();
        benchmark::DoNotOptimize(io.MetricsRenderVertices);
    }
    state.SetItemsProcessed(state.iterations() * kPanels * kPerPanel);
}

using orv::bench::Fastest;

// The function name and "min" together form the key main looks up, so renaming either means
// changing the Find call.
BENCHMARK(BM_CanvasFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ComputeStatistics("min", Fastest)
    ->ReportAggregatesOnly();
BENCHMARK(BM_ImGuiDirect)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ComputeStatistics("min", Fastest)
    ->ReportAggregatesOnly();

// Allocations of idle frames once warm: nothing hovered, nothing changed, no animation.
long IdleFrameAllocations() {
    Context();
    BuildCanvas();
    // The first frames may still grow buffers and create state that later frames reuse, so ten are
    // drawn before the count is read.
    for (int i = 0; i < 10; ++i) CanvasFrame();
    const long before = g_allocations.load();
    constexpr int kFrames = 100;
    for (int i = 0; i < kFrames; ++i) CanvasFrame();
    // An integer average: 250 allocations over the 100 frames come out as 2.
    return (g_allocations.load() - before) / kFrames;
}

}  // namespace

int main(int argc, char** argv) {
    orv::bench::InitializeInterleaved(argc, argv);
    orv::bench::FigureReporter reporter;
    // Must come before the Find calls, which read what the reporter collected during the run.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double canvas = reporter.Find("BM_CanvasFrame", "min").cpuNs;
    const double direct = reporter.Find("BM_ImGuiDirect", "min").cpuNs;
    const long idle = IdleFrameAllocations();
    std::printf("\n== Canvas figures ==\n");
    // Times arrive in nanoseconds and are divided by 1,000 for display. A ratio of 1.20 means the
    // canvas took 20% longer than direct drawing. The limits are only printed; nothing here
    // compares against them.
    std::printf(
        "frame of %d panels, %d elements: canvas %.1f us, ImGui directly %.1f us  ratio %.2f (limit 1.50)\n",
        kPanels, kPanels * kPerPanel, canvas / 1e3, direct / 1e3, canvas / direct);
    std::printf("idle frame heap allocations once warm: %ld per frame (limit 0)\n", idle);
    benchmark::Shutdown();
    return 0;
}

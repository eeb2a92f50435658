// Model loading and navigation panel stand-ins: counted calls only.
#include "orvRender/model_loader.h"

namespace {

// One counter for each operation, raised by that operation and read by its name through CallCount.
struct Counts {
    int inlineLoad = 0;
    int inlineLoadMulti = 0;
    int drawNavigationPanel = 0;
};
Counts g_counts;

}  // namespace

void ModelLoader::InlineLoad() {
    ++g_counts.inlineLoad;
}

void ModelLoader::InlineLoadMulti() {
    ++g_counts.inlineLoadMulti;
}

void ContentBrowser::DrawNavigationPanel() {
    ++g_counts.drawNavigationPanel;
}

namespace orvrender {

// Names match exactly, case included; an unknown name gives 0, just like an operation not yet
// called.
int CallCount(const std::string& operation) {
    if (operation == "InlineLoad") return g_counts.inlineLoad;
    if (operation == "InlineLoadMulti") return g_counts.inlineLoadMulti;
    if (operation == "DrawNavigationPanel") return g_counts.drawNavigationPanel;
    return 0;
}

void ResetCallCounts() {
    // A fresh Counts zeroes a later added counter too.
    g_counts = Counts{};
}

}  // namespace orvrender

// The 1.89 ImGuiKey numbering, in order from ImGuiKey_Tab, as GLFW key numbers.
#include "orvRender/imgui_keys.h"

#include <GLFW/glfw3.h>

#include <array>

namespace orvrender {

namespace {

constexpr std::array<int, kKeyKeypadEqual - kKeyTab + 1> BuildTable() {
    std::array<int, kKeyKeypadEqual - kKeyTab + 1> table{};
    const int named[] = {
        GLFW_KEY_TAB,         GLFW_KEY_LEFT,      GLFW_KEY_RIGHT,       GLFW_KEY_UP,
        GLFW_KEY_DOWN,        GLFW_KEY_PAGE_UP,   GLFW_KEY_PAGE_DOWN,   GLFW_KEY_HOME,
        GLFW_KEY_END,         GLFW_KEY_INSERT,    GLFW_KEY_DELETE,      GLFW_KEY_BACKSPACE,
        GLFW_KEY_SPACE,       GLFW_KEY_ENTER,     GLFW_KEY_ESCAPE,      GLFW_KEY_LEFT_CONTROL,
        GLFW_KEY_LEFT_SHIFT,  GLFW_KEY_LEFT_ALT,  GLFW_KEY_LEFT_SUPER,  GLFW_KEY_RIGHT_CONTROL,
        GLFW_KEY_RIGHT_SHIFT, GLFW_KEY_RIGHT_ALT, GLFW_KEY_RIGHT_SUPER, GLFW_KEY_MENU};
    int at = 0;
    for (int key : named) table[at++] = key;
    for (int i = 0; i < 10; ++i) table[at++] = GLFW_KEY_0 + i;
    for (int i = 0; i < 26; ++i) table[at++] = GLFW_KEY_A + i;
    for (int i = 0; i < 12; ++i) table[at++] = GLFW_KEY_F1 + i;
    const int punctuation[] = {
        GLFW_KEY_APOSTROPHE,  GLFW_KEY_COMMA,         GLFW_KEY_MINUS,        GLFW_KEY_PERIOD,
        GLFW_KEY_SLASH,       GLFW_KEY_SEMICOLON,     GLFW_KEY_EQUAL,        GLFW_KEY_LEFT_BRACKET,
        GLFW_KEY_BACKSLASH,   GLFW_KEY_RIGHT_BRACKET, GLFW_KEY_GRAVE_ACCENT, GLFW_KEY_CAPS_LOCK,
        GLFW_KEY_SCROLL_LOCK, GLFW_KEY_NUM_LOCK,      GLFW_KEY_PRINT_SCREEN, GLFW_KEY_PAUSE};
    for (int key : punctuation) table[at++] = key;
    for (int i = 0; i < 10; ++i) table[at++] = GLFW_KEY_KP_0 + i;
    const int keypad[] = {GLFW_KEY_KP_DECIMAL, GLFW_KEY_KP_DIVIDE, GLFW_KEY_KP_MULTIPLY, GLFW_KEY_KP_SUBTRACT,
                          GLFW_KEY_KP_ADD,     GLFW_KEY_KP_ENTER,  GLFW_KEY_KP_EQUAL};
    for (int key : keypad) table[at++] = key;
    return table;
}

constexpr auto kTable = BuildTable();
static_assert(kTable[kKeyA - kKeyTab] == GLFW_KEY_A);
static_assert(kTable[kKeyGraveAccent - kKeyTab] == GLFW_KEY_GRAVE_ACCENT);
static_assert(kTable.back() == GLFW_KEY_KP_EQUAL);

}  // namespace

int NativeKeyOf(int imguiKey) {
    if (imguiKey < kKeyTab || imguiKey > kKeyKeypadEqual) return -1;
    return kTable[imguiKey - kKeyTab];
}

}  // namespace orvrender

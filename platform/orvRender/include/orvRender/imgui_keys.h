// Dear ImGui 1.89 key codes (ImGuiKey, 512 and up) and what this ImGui reads instead:
// its key-down array is indexed by the window system's (GLFW) key numbers.
#pragma once

namespace orvrender {

constexpr int kKeyTab = 512;
constexpr int kKeyA = 546;
constexpr int kKeyGraveAccent = 594;
constexpr int kKeyKeypadEqual = 616;  // the last keyboard key of 1.89's numbering

// The GLFW key number a 1.89 code stands for, or -1 for codes with no key here.
int NativeKeyOf(int imguiKey);

}  // namespace orvrender

// The window's frame pacing (see frame_pacing.h).
#include "frame_pacing.h"

#include <GLFW/glfw3.h>
#include <imgui.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string_view>

#include "orvCore/settings_values.h"

namespace {

std::uint64_t MaxFramesPerSecond() {
    constexpr std::uint64_t kDefault = 60;
    constexpr std::uint64_t kLimit = 10000;
    return orv::PositiveSetting("max_fps", kLimit).value_or(kDefault);
}

template <class T>
std::size_t HashOf(const ImVector<T>& items) {
    return std::hash<std::string_view>{}(
        std::string_view(reinterpret_cast<const char*>(items.Data), sizeof(T) * items.Size));
}

}  // namespace

FramePacer::FramePacer() : period(1.0 / static_cast<double>(MaxFramesPerSecond())) {}

void FramePacer::WaitForNextFrame(GLFWwindow* window) {
    // A frame late by more than a whole period starts the count anew instead of racing.
    next = std::max(next + period, glfwGetTime());
    for (double left = next - glfwGetTime(); left > 0.0 && !glfwWindowShouldClose(window);
         left = next - glfwGetTime())
        glfwWaitEventsTimeout(left);
}

RedrawFilter::RedrawFilter(GLFWwindow* redrawnWindow) : window(redrawnWindow) {
    glfwSetWindowUserPointer(window, this);
    glfwSetWindowRefreshCallback(window, [](GLFWwindow* damagedWindow) {
        static_cast<RedrawFilter*>(glfwGetWindowUserPointer(damagedWindow))->damaged = true;
    });
}

RedrawFilter::~RedrawFilter() {
    glfwSetWindowRefreshCallback(window, nullptr);
    glfwSetWindowUserPointer(window, nullptr);
}

bool RedrawFilter::Changed(const ImDrawData& data, int framebufferWidth, int framebufferHeight) {
    signature.assign({static_cast<std::size_t>(framebufferWidth), static_cast<std::size_t>(framebufferHeight)});
    for (int i = 0; i < data.CmdListsCount; ++i) {
        const ImDrawList& list = *data.CmdLists[i];
        signature.push_back(HashOf(list.VtxBuffer));
        signature.push_back(HashOf(list.IdxBuffer));
        for (const ImDrawCmd& command : list.CmdBuffer) {
            const ImVec4& clip = command.ClipRect;
            signature.insert(signature.end(),
                             {std::hash<float>{}(clip.x), std::hash<float>{}(clip.y), std::hash<float>{}(clip.z),
                              std::hash<float>{}(clip.w), reinterpret_cast<std::size_t>(command.TextureId),
                              command.VtxOffset, command.IdxOffset, command.ElemCount});
        }
    }
    const bool changed = damaged || signature != shown;
    damaged = false;
    shown.swap(signature);
    return changed;
}

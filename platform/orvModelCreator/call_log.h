// The stand-in's call recording, shared by its source files.
#pragma once

#include <string>
#include <string_view>

#include "orvCore/vec_types.h"

namespace orvmc::detail {

// Appends "name(args)" to the call log and counts the call under name.
void Log(std::string_view name, const std::string& args);
// Counts the call under name without logging it (no allocation once the name is known).
void Count(std::string_view name);
// Puts the globals of tool_state.h and reporters.h back to their load values.
void ResetToolState();

std::string ArgText(bool value);
std::string ArgText(int value);
std::string ArgText(float value);
std::string ArgText(const std::string& value);
std::string ArgText(const Vec3& value);

// Logs a call with its arguments.
template <class... Args>
void Record(std::string_view name, const Args&... args) {
    std::string text;
    bool first = true;
    ((text += first ? "" : ", ", text += ArgText(args), first = false), ...);
    Log(name, text);
}

}  // namespace orvmc::detail

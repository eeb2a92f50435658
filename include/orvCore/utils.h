// Small shared helpers: random flag, angle conversions, steady-clock durations,
// string hashing, vector text, UI-vector arithmetic and the pooled-instance storage.
#pragma once

#include <imgui/imgui.h>

#include <chrono>
#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace Utils {

// The lowest bit of the next output of one process-wide mt19937, seeded once from
// the system's random device. Safe to call from any thread.
bool randomBool();
// x * 0.017453292f.
float degToRad(float degrees);
// x * 57.295776f.
float radToDeg(float radians);
// The steady clock's now.
std::chrono::steady_clock::time_point getCurrentTime();
// Whole milliseconds of end - start, truncated toward zero.
double getDurationMs(std::chrono::steady_clock::time_point start, std::chrono::steady_clock::time_point end);
// Whole seconds of end - start, truncated toward zero.
double getDurationSeconds(std::chrono::steady_clock::time_point start,
                          std::chrono::steady_clock::time_point end);
// 64-bit FNV-1a of the bytes; the empty text gives the offset basis.
std::uint64_t hashString(const std::string& text);
// "vec3(x, y, z)", each component printf "%f" in the C locale.
std::string vec3ToString(const glm::vec3& v);

}  // namespace Utils

// (a.x + b.x, a.y + b.y).
ImVec2 AddVec2(const ImVec2& a, const ImVec2& b);
// (a.x - b.x, a.y - b.y).
ImVec2 SubVec2(const ImVec2& a, const ImVec2& b);
// Squared distance between the points a and b.
float LengthSqr(const ImVec2& a, const ImVec2& b);

// Process-wide storage of pooled instances keyed by a 64-bit id; built when the
// core library loads (core_globals.cpp) and destroyed when it unloads.
class PooledInstanceRegistry {
public:
    struct Storage {
        std::unordered_map<std::uint64_t, std::shared_ptr<void>> instances;
        std::mutex mutex;
    };

private:
    static Storage& GetInstance();
    static Storage storage;
};

// Small shared helpers (see utils.h).
#include "orvCore/utils.h"

#include <random>

#include "orvCore/number_text.h"

namespace Utils {

bool randomBool() {
    static std::mt19937 generator{std::random_device{}()};
    static std::mutex generatorMutex;  // mt19937 itself is not safe to share
    std::lock_guard<std::mutex> lock(generatorMutex);
    return (generator() & 1u) != 0;
}

float degToRad(float degrees) {
    return degrees * 0.017453292f;
}

float radToDeg(float radians) {
    return radians * 57.295776f;
}

std::chrono::steady_clock::time_point getCurrentTime() {
    return std::chrono::steady_clock::now();
}

double getDurationMs(std::chrono::steady_clock::time_point start, std::chrono::steady_clock::time_point end) {
    return static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(end - start).count());
}

double getDurationSeconds(std::chrono::steady_clock::time_point start,
                          std::chrono::steady_clock::time_point end) {
    return static_cast<double>(std::chrono::duration_cast<std::chrono::seconds>(end - start).count());
}

std::uint64_t hashString(const std::string& text) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char byte : text) {
        hash ^= byte;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

std::string vec3ToString(const glm::vec3& v) {
    return "vec3(" + orv::FormatFixed(v.x) + ", " + orv::FormatFixed(v.y) + ", " + orv::FormatFixed(v.z) +
           ")";
}

}  // namespace Utils

ImVec2 AddVec2(const ImVec2& a, const ImVec2& b) {
    return ImVec2(a.x + b.x, a.y + b.y);
}

ImVec2 SubVec2(const ImVec2& a, const ImVec2& b) {
    return ImVec2(a.x - b.x, a.y - b.y);
}

float LengthSqr(const ImVec2& a, const ImVec2& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

PooledInstanceRegistry::Storage& PooledInstanceRegistry::GetInstance() {
    return storage;
}

// Bodies of the node library functions. Integer arithmetic runs in unsigned
// 32-bit form so overflow wraps instead of being undefined.
#include "orvEditor/node_builtins.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <random>

#include "clear_triangles_registration.h"
#include "node_library_registrations.h"
#include "orvCore/number_text.h"

namespace {

// Computes the arithmetic, comparison, conversion, vector, random and text results that nodes and
// scripts ask for by name. Int sums, differences and products go in through U, are worked out
// unsigned and come back through S. The random functions draw from one shared engine, so each call
// moves the sequence on for the others. The remaining functions keep no state and depend on their
// arguments alone.
std::uint32_t U(int value) {
    return static_cast<std::uint32_t>(value);
}
// Values from 0x80000000 up become negative, so 0xFFFFFFFF returns as -1.
int S(std::uint32_t value) {
    return static_cast<int>(value);
}  // modular since C++20

std::mt19937& Engine() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

std::uint32_t Draw() {
    return static_cast<std::uint32_t>(Engine()());
}

// Maps a draw to a fraction from 0 to 1, then onto the bounds: 0x80000000 with 2 and 6 gives 0.5 *
// 4 + 2 = 4. The largest draws round up to 2^32 as floats, so max itself can be returned.
float RandomBetween(float min, float max) {
    const float u = static_cast<float>(Draw());
    return ((u * 0x1p-32f) * (max - min)) + min;
}

}  // namespace

bool LOGIC_NOT(bool A) {
    return !A;
}
bool LOGIC_AND(bool A, bool B) {
    return A && B;
}
bool LOGIC_OR(bool A, bool B) {
    return A || B;
}
bool LOGIC_XOR(bool A, bool B) {
    return A != B;
}
bool LOGIC_NAND(bool A, bool B) {
    return !(A && B);
}
bool LOGIC_NOR(bool A, bool B) {
    return !(A || B);
}
bool RANDOM_BOOL() {
    return (Draw() & 1u) == 0;
}

int ADD(int A, int B) {
    return S(U(A) + U(B));
}
int SUB(int A, int B) {
    return S(U(A) - U(B));
}
int MUL(int A, int B) {
    return S(U(A) * U(B));
}

int DIV(int A, int B) {
    if (B == 0) return 0;
    // The true quotient, 2147483648, does not fit an int, so this case gives the wrapped value
    // without dividing.
    if (A == INT_MIN && B == -1) return INT_MIN;
    return A / B;
}

int MOD(int A, int B) {
    // Dividing by -1 leaves no remainder, but INT_MIN % -1 is undefined in C++, so the operation
    // is skipped.
    if (B == 0 || B == -1) return 0;
    return A % B;
}

int RANDOM_INT(int min, int max) {
    // The offset shifts INT_MIN..INT_MAX onto 0..UINT32_MAX in the same order; the return line
    // takes it off again.
    const std::uint32_t umin = U(min) + 0x80000000u;
    const std::uint32_t umax = U(max) + 0x80000000u;
    const std::uint32_t range = umax - umin;
    std::uint32_t offset = 0;
    // Here range + 1 would wrap to 0 and be divided by, while a raw draw already covers every int.
    if (range == UINT32_MAX) {
        offset = Draw();
    } else if (range != 0) {
        const std::uint32_t n = range + 1;
        // Draws past the last whole block of n are thrown away so each outcome is equally likely.
        // For 1 to 6, n is 6 and limit 715827882, so the four draws from 4294967292 up are
        // repeated; a draw of 10 gives offset 4 and returns 5.
        const std::uint32_t limit = UINT32_MAX / n;
        std::uint32_t x = Draw();
        while (!(x / n < limit || UINT32_MAX % n == range)) x = Draw();
        offset = x % n;
    }
    return S(umin + offset - 0x80000000u);
}

int CLAMP_INT(int val, int minVal, int maxVal) {
    // The upper bound is applied last, so it wins if the bounds cross: 5 with 10 and 3 gives 3.
    const int t = val < minVal ? minVal : val;
    return maxVal < t ? maxVal : t;
}

// t is a whole factor: 10 and 20 give 10 at 0, 20 at 1 and 30 at 2.
int LERP_INT(int a, int b, int t) {
    return S(U(a) + (U(b) - U(a)) * U(t));
}

bool EQUAL_INT(int A, int B) {
    return A == B;
}
bool NOT_EQUAL_INT(int A, int B) {
    return A != B;
}
bool LESS_INT(int A, int B) {
    return A < B;
}
bool GREATER_INT(int A, int B) {
    return A > B;
}
bool LESS_EQUAL_INT(int A, int B) {
    return A <= B;
}
bool GREATER_EQUAL_INT(int A, int B) {
    return A >= B;
}

float ADD_Float(float A, float B) {
    return A + B;
}
float SUB_Float(float A, float B) {
    return A - B;
}
float MUL_Float(float A, float B) {
    return A * B;
}
float DIV_Float(float A, float B) {
    return B == 0.0f ? 0.0f : A / B;
}
float RANDOM_FLOAT(float min, float max) {
    return RandomBetween(min, max);
}

float CLAMP(float val, float min, float max) {
    // A NaN val fails both comparisons and comes back unchanged.
    const float t = min > val ? min : val;
    return t > max ? max : t;
}

float LERP(float a, float b, float t) {
    return (b - a) * t + a;
}

bool EQUAL(float A, float B) {
    return A == B;
}
bool NOT_EQUAL(float A, float B) {
    return !(A == B);
}
bool LESS(float A, float B) {
    return A < B;
}
bool GREATER(float A, float B) {
    return A > B;
}
bool LESS_EQUAL(float A, float B) {
    return A <= B;
}
bool GREATER_EQUAL(float A, float B) {
    return A >= B;
}

float INT_TO_FLOAT(int val) {
    return static_cast<float>(val);
}

int FLOAT_TO_INT(float val) {
    // Only values whose truncation fits an int convert; NaN fails both tests.
    if (!(val >= -2147483648.0f && val < 2147483648.0f)) return INT_MIN;
    return static_cast<int>(val);
}

int BOOL_TO_INT(bool val) {
    return val ? 1 : 0;
}
bool INT_TO_BOOL(int val) {
    return val != 0;
}

Vec2 VEC2_ADD(Vec2 a, Vec2 b) {
    return Vec2{a.x + b.x, a.y + b.y};
}
Vec2 VEC2_SUB(Vec2 a, Vec2 b) {
    return Vec2{a.x - b.x, a.y - b.y};
}
float VEC2_DOT(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
float VEC2_LENGTH(Vec2 a) {
    return std::sqrt(a.x * a.x + a.y * a.y);
}

Vec2 RANDOM_VEC2(float minVal, float maxVal) {
    const float x = RandomBetween(minVal, maxVal);
    const float y = RandomBetween(minVal, maxVal);
    return Vec2{x, y};
}

Vec3 VEC3_ADD(Vec3 a, Vec3 b) {
    return Vec3{a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec3 VEC3_SUB(Vec3 a, Vec3 b) {
    return Vec3{a.x - b.x, a.y - b.y, a.z - b.z};
}
float VEC3_DOT(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
float VEC3_LENGTH(Vec3 a) {
    return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
}

Vec3 RANDOM_VEC3(float minVal, float maxVal) {
    const float x = RandomBetween(minVal, maxVal);
    const float y = RandomBetween(minVal, maxVal);
    const float z = RandomBetween(minVal, maxVal);
    return Vec3{x, y, z};
}

std::string FLOAT_TO_STRING(float val) {
    return orv::FormatFixed(val, 3);
}
std::string INT_TO_STRING(int val) {
    return std::to_string(val);
}
std::string BOOL_TO_STRING(bool val) {
    return val ? "true" : "false";
}

std::string VEC2_TO_STRING(Vec2 val) {
    return "(" + orv::FormatGeneral(val.x) + ", " + orv::FormatGeneral(val.y) + ")";
}

std::string VEC3_TO_STRING(Vec3 val) {
    return "(" + orv::FormatGeneral(val.x) + ", " + orv::FormatGeneral(val.y) + ", " +
           orv::FormatGeneral(val.z) + ")";
}

// Adds rather than multiplies: 10 and 3 give 13.
int AddScale(int variable, int scale) {
    return ADD(variable, scale);
}
int SubScale(int variable, int scale) {
    return SUB(variable, scale);
}
float LerpFloat(float a, float b, float t) {
    return LERP(a, b, t);
}
std::string IntToString(int value) {
    return INT_TO_STRING(value);
}

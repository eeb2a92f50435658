// The tagged value that registered functions return and expressions compute over.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "orvCore/vec_types.h"

// Only the field named by `type` is meaningful; every other field stays cleared.
struct VariantValue {
    static constexpr std::int32_t kNumber = 0;
    static constexpr std::int32_t kBool = 1;
    static constexpr std::int32_t kString = 2;
    static constexpr std::int32_t kVec3 = 3;
    static constexpr std::int32_t kVec2 = 4;

    std::int32_t type = kNumber;
    float number = 0.0f;
    bool flag = false;
    std::string text;
    Vec3 vec3;
    Vec2 vec2;

    // Kind number, everything cleared.
    VariantValue() = default;
    // Kind string holding text, everything else cleared.
    explicit VariantValue(std::string value) : type(kString), text(std::move(value)) {}

    // A value of one kind with its field set and the rest cleared.
    static VariantValue FromNumber(float value);
    static VariantValue FromBool(bool value);
    static VariantValue FromString(std::string value);
    static VariantValue FromVec3(const Vec3& value);
    static VariantValue FromVec2(const Vec2& value);
};

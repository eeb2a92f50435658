// The value a running graph keeps per name (variables, function results, flags).
#pragma once

#include <cstdint>
#include <string>

#include "orvCore/vec_types.h"

struct RuntimeValue {
    enum Code : std::int32_t {
        None = 0,
        Bool = 1,
        Int = 2,
        Float = 3,
        String = 4,
        Vec3Value = 5,
        Vec2Value = 6
    };

    std::int32_t code = None;
    union {
        std::int32_t i;  // first, so a cleared value clears all four bytes
        float f;
        bool b;
    } scalar{};  // the bool, int or float of codes 1 to 3, sharing one place
    std::string text;
    Vec3 vec3{0.0f, 0.0f, 0.0f};
    Vec2 vec2{0.0f, 0.0f};

    RuntimeValue() = default;
    static RuntimeValue FromBool(bool value);
    static RuntimeValue FromInt(std::int32_t value);
    static RuntimeValue FromFloat(float value);
    static RuntimeValue FromString(std::string value);
    static RuntimeValue FromVec3(const Vec3& value);
    static RuntimeValue FromVec2(const Vec2& value);
};

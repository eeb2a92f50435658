// RuntimeValue constructors: one field set by the code, the rest cleared.
#include "orvEditor/runtime_value.h"

#include <utility>

// Each factory starts from a default RuntimeValue, sets code to the kind and fills the one
// matching member, so a reader must check code before using scalar, text, vec3 or vec2.
RuntimeValue RuntimeValue::FromBool(bool value) {
    RuntimeValue v;
    v.code = Bool;
    v.scalar.b = value;
    return v;
}

RuntimeValue RuntimeValue::FromInt(std::int32_t value) {
    RuntimeValue v;
    v.code = Int;
    v.scalar.i = value;
    return v;
}

RuntimeValue RuntimeValue::FromFloat(float value) {
    RuntimeValue v;
    v.code = Float;
    v.scalar.f = value;
    return v;
}

// Taken by value and moved on, so a caller's temporary string reaches text without a copy.
RuntimeValue RuntimeValue::FromString(std::string value) {
    RuntimeValue v;
    v.code = String;
    v.text = std::move(value);
    return v;
}

RuntimeValue RuntimeValue::FromVec3(const Vec3& value) {
    RuntimeValue v;
    v.code = Vec3Value;
    v.vec3 = value;
    return v;
}

RuntimeValue RuntimeValue::FromVec2(const Vec2& value) {
    RuntimeValue v;
    v.code = Vec2Value;
    v.vec2 = value;
    return v;
}

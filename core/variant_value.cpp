// Makers of single-kind VariantValues (see variant_value.h).
#include "orvCore/variant_value.h"

VariantValue VariantValue::FromNumber(float value) {
    VariantValue result;
    result.number = value;
    return result;
}

VariantValue VariantValue::FromBool(bool value) {
    VariantValue result;
    result.type = kBool;
    result.flag = value;
    return result;
}

VariantValue VariantValue::FromString(std::string value) {
    return VariantValue(std::move(value));
}

VariantValue VariantValue::FromVec3(const Vec3& value) {
    VariantValue result;
    result.type = kVec3;
    result.vec3 = value;
    return result;
}

VariantValue VariantValue::FromVec2(const Vec2& value) {
    VariantValue result;
    result.type = kVec2;
    result.vec2 = value;
    return result;
}

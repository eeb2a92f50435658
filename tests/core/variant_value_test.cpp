// VariantValue: every way of making one leaves all but the named field cleared.
#include "orvCore/variant_value.h"

#include <gtest/gtest.h>

namespace {

// Checks that every field except the one for the kind in keep has its cleared value. The kept
// field is skipped entirely, so callers must check its value themselves.
void ExpectCleared(const VariantValue& v, int keep) {
    if (keep != VariantValue::kNumber) {
        EXPECT_EQ(v.number, 0.0f);
    }
    if (keep != VariantValue::kBool) {
        EXPECT_FALSE(v.flag);
    }
    if (keep != VariantValue::kString) {
        EXPECT_TRUE(v.text.empty());
    }
    if (keep != VariantValue::kVec3) {
        EXPECT_TRUE(v.vec3.x == 0 && v.vec3.y == 0 && v.vec3.z == 0);
    }
    if (keep != VariantValue::kVec2) {
        EXPECT_TRUE(v.vec2.x == 0 && v.vec2.y == 0);
    }
    // The type tag must name the same kind, so a maker that fills the right field but sets the
    // wrong tag fails too.
    EXPECT_EQ(v.type, keep);
}

TEST(VariantValue, MakersSetOneKindAndClearTheRest) {
    // A default value counts as a number. The helper skips that field, so the zero is checked
    // separately on the next line.
    ExpectCleared(VariantValue{}, VariantValue::kNumber);
    EXPECT_EQ(VariantValue{}.number, 0.0f);

    const VariantValue text("abc");
    ExpectCleared(text, VariantValue::kString);
    EXPECT_EQ(text.text, "abc");
    // The kind comes from the maker and not from the content: an empty string is still of kind
    // string, although every field then looks cleared.
    ExpectCleared(VariantValue::FromString(""), VariantValue::kString);

    const VariantValue number = VariantValue::FromNumber(-2.5f);
    ExpectCleared(number, VariantValue::kNumber);
    EXPECT_EQ(number.number, -2.5f);

    const VariantValue flag = VariantValue::FromBool(true);
    ExpectCleared(flag, VariantValue::kBool);
    EXPECT_TRUE(flag.flag);

    const VariantValue v3 = VariantValue::FromVec3(Vec3{1, 2, 3});
    ExpectCleared(v3, VariantValue::kVec3);
    // The last component is compared, which shows that the value reached the end of the vector.
    EXPECT_EQ(v3.vec3.z, 3.0f);

    const VariantValue v2 = VariantValue::FromVec2(Vec2{4, 5});
    ExpectCleared(v2, VariantValue::kVec2);
    EXPECT_EQ(v2.vec2.y, 5.0f);
}

}  // namespace

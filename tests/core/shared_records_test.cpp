// Pin colours and the texture record.
#include "orvCore/shared_records.h"

#include <gtest/gtest.h>

namespace {

// Checks the pin colour lookup against a table of packed 32-bit values, and that a texture record
// keeps its id and two texts through construction, assignment and copying. Type names match
// case-sensitively: "Float" gets the same grey as an empty name.
TEST(GetPortColor, TypesMapToTheirColoursWithRedInTheLowByte) {
    struct Case {
        const char* type;
        bool exec;
        std::uint32_t colour;
    };
    const Case cases[] = {
        {"float", true, 0xFF00FFFFu},  // exec pins win over the type
        {"unknown", true, 0xFF00FFFFu}, {"float", false, 0xFF32AAFFu}, {"int", false, 0xFF64C864u},
        {"string", false, 0xFFC878C8u}, {"bool", false, 0xFF3C3CB4u},  {"char", false, 0xFFBEA0A0u},
        {"Float", false, 0xFF969696u},  {"", false, 0xFF969696u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetPortColor(c.type, c.exec), c.colour) << c.type << " exec=" << c.exec;
    }
    // Exec pins are yellow: full red and green, no blue, opaque.
    const std::uint32_t exec = GetPortColor("", true);
    // Red is the lowest byte and alpha the highest, so 0xFF32AAFF reads as alpha FF, blue 32,
    // green AA, red FF.
    EXPECT_EQ(exec & 0xFFu, 0xFFu);
    EXPECT_EQ((exec >> 16) & 0xFFu, 0u);
    EXPECT_EQ(exec >> 24, 0xFFu);
}

TEST(Texture, ConstructorsAndAssignmentKeepTheThreeFields) {
    // A const object without an initialiser must still come out with id 0 and empty texts.
    const Texture empty;
    EXPECT_EQ(empty.id, 0u);
    EXPECT_TRUE(empty.text1.empty() && empty.text2.empty());
    Texture assigned;
    assigned = Texture(3, "diffuse", "a.png");
    const Texture copy(assigned);
    EXPECT_EQ(copy.id, 3u);
    EXPECT_EQ(copy.text1, "diffuse");
    EXPECT_EQ(copy.text2, "a.png");
}

}  // namespace

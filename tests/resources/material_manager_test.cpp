// Material record equality and emptiness, and the material registry's lookups.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "orvResources/material.h"
#include "orvResources/resources_globals.h"

namespace {

// Builds a record that differs from a default one in its name alone, so a test can then change a
// single field.
M_Material Named(const std::string& name) {
    M_Material material;
    material.name = name;
    return material;
}

TEST(MaterialRecord, EqualityLooksAtIdsNameAndColourOnly) {
    struct Case {
        const char* what;
        std::function<void(M_Material&)> change;
        bool equal;
    };
    const Case cases[] = {
        {"transparency", [](M_Material& m) { m.transparency = 0.5f; }, true},
        {"texture paths",
         [](M_Material& m) {
             m.albedoTexturePath = "x.png";
             m.aoTextureKey = "k";
         },
         true},
        {"emission",
         [](M_Material& m) {
             m.emissionColor = {1, 1, 1};
             m.useEmission = true;
         },
         true},
        {"id0", [](M_Material& m) { m.id0 = 1; }, false},
        {"id1", [](M_Material& m) { m.id1 = 7; }, false},
        {"id2", [](M_Material& m) { m.id2 = -1; }, false},
        {"name", [](M_Material& m) { m.name = "other"; }, false},
        {"red", [](M_Material& m) { m.Color.x = 0.1f; }, false},
        {"blue", [](M_Material& m) { m.Color.z = 0.1f; }, false},
    };
    // Both records start out equal and only b is changed, so the outcome depends on that one case,
    // and its label is printed on failure.
    for (const Case& c : cases) {
        M_Material a = Named("stone"), b = Named("stone");
        c.change(b);
        EXPECT_EQ(a == b, c.equal) << c.what;
    }
    // NaN is unequal to itself, so a record with a NaN colour does not even equal itself. This
    // also covers green, which the table leaves out.
    M_Material nan = Named("n");
    nan.Color.y = std::nanf("");
    EXPECT_FALSE(nan == nan);
}

TEST(MaterialRecord, DefaultsAndEmptiness) {
    const M_Material material;
    EXPECT_TRUE(material.isEmpty());
    EXPECT_FLOAT_EQ(material.specularIntensity, 0.2f);
    EXPECT_FLOAT_EQ(material.emissionFrequency, 1.0f);
    EXPECT_FLOAT_EQ(material.transparency, 1.0f);
    EXPECT_EQ(p_Material.name, "");
    // One texture key or one texture path is enough to make a record non-empty, even without a
    // name.
    M_Material keyed;
    keyed.albedoTextureKey = "material/wood";
    EXPECT_FALSE(keyed.isEmpty());
    M_Material pathed;
    pathed.albedoTexturePath = "wood.png";
    EXPECT_FALSE(pathed.isEmpty());
}

TEST(MaterialManager, KeepsTheFirstRecordOfEachNameInOrder) {
    MaterialManager manager;
    M_Material first = Named("brick");
    // The transparency marks the first brick, so the lookup at index 0 can tell it from the
    // second, which has the default 1.0.
    first.transparency = 0.25f;
    manager.addMaterial(first);
    manager.addMaterial(Named("brick"));
    // An empty name counts as a name like others: the first such record is kept at index 1, and
    // the later one with id0 = 3 is dropped. Dropped records take no index, so wood gets 2.
    manager.addMaterial(Named(""));
    M_Material secondEmpty = Named("");
    secondEmpty.id0 = 3;
    manager.addMaterial(secondEmpty);
    manager.addMaterial(Named("wood"));

    EXPECT_EQ(manager.getMaterialIndex("brick"), 0);
    EXPECT_EQ(manager.getMaterialIndex(""), 1);
    EXPECT_EQ(manager.getMaterialIndex("wood"), 2);
    EXPECT_EQ(manager.getMaterialIndex("none"), -1);
    EXPECT_FLOAT_EQ(manager.getMaterial(0).transparency, 0.25f);
    EXPECT_EQ(manager.getMaterial(1).id0, 0);
    // Lookup by record returns an unsigned index, unlike lookup by name, which returns a signed
    // one.
    EXPECT_EQ(manager.getMaterialIndex(Named("wood")), 2u);
    EXPECT_TRUE(manager.contains(""));
    EXPECT_FALSE(manager.contains("stone"));

    // The copy holds its own list: stone becomes index 3 there and does not appear in the source
    // manager.
    MaterialManager copy = manager;
    copy.addMaterial(Named("stone"));
    EXPECT_EQ(copy.getMaterialIndex("stone"), 3);
    EXPECT_FALSE(manager.contains("stone"));
}

TEST(MaterialManager, EmptyLookupsAndTheSharedOutOfRangeRecord) {
    MaterialManager manager;
    EXPECT_EQ(manager.getMaterialIndex("x"), -1);
    // Being unsigned, this overload reports a miss as the largest 64-bit value instead of -1.
    EXPECT_EQ(manager.getMaterialIndex(M_Material()), std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(manager.getService(), nullptr);

    manager.addMaterial(Named("only"));
    // One record is held, so index 1 is the first out of range. The reference returned is writable
    // and refers to the shared fallback, so the new name shows up at index 99 and in another
    // manager.
    M_Material& fallback = manager.getMaterial(1);
    fallback.name = "written";
    EXPECT_EQ(manager.getMaterial(99).name, "written");
    EXPECT_EQ(MaterialManager().getMaterial(0).name, "written");  // one record for every manager
    EXPECT_EQ(manager.getMaterial(0).name, "only");
    // The fallback record outlives this test, so its name is emptied again to keep "written" out
    // of later lookups.
    fallback.name.clear();
}

}  // namespace

// Graph-local variable registry: stable entry pointers, removal and the local setter.
#include "orvCore/graph_variable_registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvCore/variable_registry.h"

namespace {

TEST(GraphVariableRegistry, EntryPointersSurviveGrowthAndOtherRemovals) {
    GraphVariableRegistry registry;
    int kept = 3;
    registry.RegisterVariable("kept", &kept, VarType::Int);
    RegisteredVar* entry = registry.GetLocalVariable("kept");
    ASSERT_NE(entry, nullptr);

    // Sized once up front, so the addresses handed to the registry stay valid through the loops.
    std::vector<int> storage(2000);
    for (std::size_t i = 0; i < storage.size(); ++i)
        registry.RegisterVariable("v" + std::to_string(i), &storage[i], VarType::Int);
    // Removes the 1000 even-numbered names. The 1000 odd ones plus "kept" remain, which is the
    // 1001 counted at the end; re-registering "kept" must not add another.
    for (std::size_t i = 0; i < storage.size(); i += 2) registry.UnregisterVariable("v" + std::to_string(i));

    // An entry container that moved its elements while growing or shrinking would leave the
    // earlier pointer stale and fail here.
    EXPECT_EQ(entry, registry.GetLocalVariable("kept"));
    EXPECT_EQ(entry->ptr, &kept);
    // Re-registering repoints the same entry rather than replacing it.
    float other = 0.0f;
    registry.RegisterVariable("kept", &other, VarType::Float);
    EXPECT_EQ(entry->ptr, &other);
    EXPECT_EQ(entry->type, VarType::Float);
    EXPECT_EQ(registry.GetVariables().size(), 1001u);
}

TEST(GraphVariableRegistry, UnregisterRemovesOnlyTheEntry) {
    GraphVariableRegistry registry;
    std::string text = "value";
    registry.RegisterVariable("name", &text, VarType::String);
    registry.UnregisterVariable("never_registered");
    // Names are matched by case, so "Name" must leave "name" registered, just as removing an
    // unknown name changes nothing.
    registry.UnregisterVariable("Name");
    ASSERT_NE(registry.GetLocalVariable("name"), nullptr);
    registry.UnregisterVariable("name");
    EXPECT_EQ(registry.GetLocalVariable("name"), nullptr);
    EXPECT_EQ(text, "value");
    // The registry only points at the caller's variable: removal leaves the text alone, and
    // setting a removed name must no longer write through the old pointer.
    registry.SetLocalFromString("name", "changed");
    EXPECT_EQ(text, "value");
}

TEST(GraphVariableRegistry, LocalSetterParsesLikeTheGlobalOne) {
    GraphVariableRegistry registry;
    bool flag = false;
    float v3[3] = {0, 0, 0};
    std::vector<std::string> list;
    registry.RegisterVariable("flag", &flag, VarType::Bool);
    registry.RegisterVariable("v3", v3, VarType::Vec3);
    registry.RegisterVariable("list", &list, VarType::VectorString);

    registry.SetLocalFromString("flag", "1");
    registry.SetLocalFromString("v3", "1,2,3");
    // The empty item between the two commas is kept, so three strings result.
    registry.SetLocalFromString("list", "a,,b");
    EXPECT_TRUE(flag);
    EXPECT_EQ(v3[1], 2.0f);
    EXPECT_EQ(list, (std::vector<std::string>{"a", "", "b"}));

    registry.SetLocalFromString("v3", "4,5,6");  // numbers the bad value does not hold
    testing::internal::CaptureStderr();
    // A vec3 needs three numbers, and a failed parse must change none of them. Storing values as
    // they are read would leave 1, 2, 6 instead of 4, 5, 6.
    registry.SetLocalFromString("v3", "1,2");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[SetLocalFromString] vec3 parse failed for 'v3' = \"1,2\"\n");
    EXPECT_EQ(v3[0], 4.0f);
    EXPECT_EQ(v3[1], 5.0f);
    EXPECT_EQ(v3[2], 6.0f);
}

TEST(GraphVariableRegistry, LocalAndGlobalNamesAreSeparate) {
    GraphVariableRegistry registry;
    int local = 0;
    int global = 0;
    registry.RegisterVariable("shared_name_local_test", &local, VarType::Int);
    RegisterVariable("shared_name_local_test", &global, VarType::Int);
    // Different values under the same name reveal a mix-up: if either setter reached the other
    // registry, one variable would not hold its own number.
    registry.SetLocalFromString("shared_name_local_test", "5");
    SetRegisteredFromString("shared_name_local_test", "6");
    EXPECT_EQ(local, 5);
    EXPECT_EQ(global, 6);
}

}  // namespace

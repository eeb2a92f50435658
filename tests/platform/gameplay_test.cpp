// The gameplay stand-in: what the selection functions answer with and without a
// selected object, and how deleting and selecting change the scene.
#include "orvGameplay/gameplay.h"

#include <gtest/gtest.h>

namespace {

// Builds a component with unit scale and no rotation. The scale matters because the getters answer
// 0 without a selection, so a real object can be told apart from no answer.
Component Object(const std::string& name, int id, const glm::vec3& position) {
    Component c;
    c.setObjectName(name);
    c.setID(id);
    c.setPosition(position);
    c.setScale(glm::vec3(1.0f));
    c.setRotation(glm::vec3(0.0f));
    return c;
}

// The scene and the selection are global state. Resetting before and after each test makes the
// result independent of the order in which tests run.
class GameplayTest : public ::testing::Test {
protected:
    void SetUp() override { orvgp::ResetState(); }
    void TearDown() override { orvgp::ResetState(); }
};

TEST_F(GameplayTest, WithoutASelectionGettersAnswerNothingAndSettersDoNothing) {
    EXPECT_TRUE(IsSceneObjectsEmpty());
    EXPECT_FALSE(IsAnyObjectNotSelected());
    orvgp::AddSceneObject(Object("cube", 7, {1, 2, 3}));
    // With one object in the scene, 0 is the only valid index, so 1 is just past the end and 5 is
    // well beyond it.
    for (int select : {-1, 1, 5}) {  // never selected, then selections outside the scene
        orvgp::SelectSceneObject(select);
        // The writes and the delete come before the checks, so an effect on the scene would show
        // up below.
        SetSelectedObjectPosition(Vec3{9, 9, 9});
        SetSelectedObjectScale(Vec3{9, 9, 9});
        DeleteSelectedObject();
        EXPECT_EQ(orvgp::SelectedComponent(), nullptr);
        EXPECT_FALSE(IsObjectSelected());
        EXPECT_TRUE(IsAnyObjectNotSelected());
        EXPECT_FALSE(IsSceneObjectsEmpty());
        EXPECT_EQ(GetSelectedObjectIndex(), -1);
        EXPECT_EQ(SceneObjectGetID(), -1);
        EXPECT_EQ(GetSelectedObjectPosition().x, 0.0f);
        EXPECT_EQ(GetSelectedObjectScale().y, 0.0f);
    }
    // A valid index at last reaches the cube, and its z is still 3 and not the 9 written above.
    orvgp::SelectSceneObject(0);
    EXPECT_EQ(GetSelectedObjectPosition().z, 3.0f);  // the object was left alone
}

TEST_F(GameplayTest, TheSelectedObjectIsReadWrittenAndDeleted) {
    orvgp::AddSceneObject(Object("cube", 7, {1, 2, 3}));
    orvgp::AddSceneObject(Object("tooth", 8, {4, 5, 6}));
    // Selection goes by position in the scene, not by id: index 1 is the object whose id is 8.
    orvgp::SelectSceneObject(1);
    EXPECT_EQ(GetSelectedObjectIndex(), 1);
    EXPECT_EQ(SceneObjectGetID(), 8);
    // The cube is still unselected, so this holds even while another object is selected.
    EXPECT_TRUE(IsAnyObjectNotSelected());

    SetSelectedObjectPosition(Vec3{-1, 0, 2});
    SetSelectedObjectRotation(Vec3{0, 90, 0});
    SetSelectedObjectScale(Vec3{2, 2, 2});
    EXPECT_EQ(GetSelectedObjectPosition().x, -1.0f);
    EXPECT_EQ(GetSelectedObjectRotation().y, 90.0f);
    EXPECT_EQ(GetSelectedObjectScale().z, 2.0f);
    // The component the editor reaches is the same object.
    ASSERT_NE(orvgp::SelectedComponent(), nullptr);
    EXPECT_EQ(orvgp::SelectedComponent()->getObjectName(), "tooth");
    EXPECT_EQ(orvgp::SelectedComponent()->getPosition().z, 2.0f);

    EXPECT_EQ(GetSceneObjectByID(7), "cube");
    EXPECT_EQ(GetSceneObjectByID(8), "tooth");
    EXPECT_EQ(GetSceneObjectByID(9), "");

    // Deleting drops the selection as well, and the cube stays at index 0.
    DeleteSelectedObject();
    EXPECT_FALSE(IsObjectSelected());
    EXPECT_EQ(GetSceneObjectByID(8), "");
    EXPECT_EQ(GetSceneObjectByID(7), "cube");

    orvgp::SelectSceneObject(0);
    EXPECT_FALSE(IsAnyObjectNotSelected());  // the only object is the selected one
    ClearSelectedObject();
    EXPECT_FALSE(IsObjectSelected());
    EXPECT_TRUE(IsAnyObjectNotSelected());
}

TEST_F(GameplayTest, InitGameplayIsCounted) {
    // Expecting exactly 1 relies on the fixture's reset having cleared earlier counts.
    FunctionsRegister functions;
    functions.InitGameplay();
    EXPECT_EQ(orvgp::InitCount(), 1);
}

}  // namespace

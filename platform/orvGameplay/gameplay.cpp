// Gameplay stand-in: one list of transforms and the index of the selected one.
#include "orvGameplay/gameplay.h"

#include <glm/vec3.hpp>
#include <vector>

namespace orvgp {
namespace {

// Holds one scene for the whole process, and answers queries about the selected object or edits
// it. Everything goes through State(), and the selection is an index into the object list, with -1
// for none. SelectedComponent turns that index into a pointer, and the getters and setters build
// on it, so without a selection they return defaults or do nothing. Whatever shortens the list has
// to reset the index as well.
struct Scene {
    std::vector<Component> objects;
    int selected = -1;
    int initCount = 0;
};

Scene& State() {
    static Scene scene;
    return scene;
}

Vec3 ToVec3(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
glm::vec3 ToGlm(const Vec3& v) {
    return {v.x, v.y, v.z};
}

}  // namespace

int AddSceneObject(const Component& object) {
    State().objects.push_back(object);
    return static_cast<int>(State().objects.size()) - 1;
}

void SelectSceneObject(int index) {
    const bool inScene = index >= 0 && index < static_cast<int>(State().objects.size());
    // With 3 objects, 0 to 2 are kept, while 3 or -5 becomes -1.
    State().selected = inScene ? index : -1;
}

Component* SelectedComponent() {
    Scene& scene = State();
    // Points into the vector, so adding an object may leave it dangling.
    return scene.selected < 0 ? nullptr : &scene.objects[scene.selected];
}

int InitCount() {
    return State().initCount;
}

void ResetState() {
    // Also sets the InitGameplay count back to 0.
    State() = Scene{};
}

}  // namespace orvgp

using orvgp::SelectedComponent;

void DeleteSelectedObject() {
    auto& scene = orvgp::State();
    if (scene.selected < 0) return;
    scene.objects.erase(scene.objects.begin() + scene.selected);
    // Erasing moves later objects down by one, so the old index would now select the next object
    // or lie past the end.
    scene.selected = -1;
}

Vec3 GetSelectedObjectPosition() {
    const Component* object = SelectedComponent();
    return object ? orvgp::ToVec3(object->getPosition()) : Vec3{};
}
Vec3 GetSelectedObjectRotation() {
    const Component* object = SelectedComponent();
    return object ? orvgp::ToVec3(object->getRotation()) : Vec3{};
}
Vec3 GetSelectedObjectScale() {
    const Component* object = SelectedComponent();
    return object ? orvgp::ToVec3(object->getScale()) : Vec3{};
}

void SetSelectedObjectPosition(Vec3 pos) {
    if (Component* object = SelectedComponent()) object->setPosition(orvgp::ToGlm(pos));
}
void SetSelectedObjectRotation(Vec3 rot) {
    if (Component* object = SelectedComponent()) object->setRotation(orvgp::ToGlm(rot));
}
void SetSelectedObjectScale(Vec3 scale) {
    if (Component* object = SelectedComponent()) object->setScale(orvgp::ToGlm(scale));
}

int GetSelectedObjectIndex() {
    return orvgp::State().selected;
}

bool IsSceneObjectsEmpty() {
    return orvgp::State().objects.empty();
}

int SceneObjectGetID() {
    const Component* object = SelectedComponent();
    return object ? static_cast<int>(object->getID()) : -1;
}

std::string GetSceneObjectByID(int id) {
    for (const Component& object : orvgp::State().objects) {
        if (static_cast<int>(object.getID()) == id) return object.getObjectName();
    }
    return "";
}

bool IsObjectSelected() {
    return SelectedComponent() != nullptr;
}

bool IsAnyObjectNotSelected() {
    const std::size_t selectedCount = IsObjectSelected() ? 1 : 0;
    // A single selected object gives 1 > 1, false; a single unselected one gives 1 > 0, true.
    return orvgp::State().objects.size() > selectedCount;
}

void ClearSelectedObject() {
    orvgp::State().selected = -1;
}

void FunctionsRegister::InitGameplay() {
    ++orvgp::State().initCount;
}

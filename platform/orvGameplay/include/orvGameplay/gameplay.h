// Stand-in for the engine's gameplay library: the scene's objects as transforms
// (Component), at most one of them selected, and what scripts ask of the selection.
// The scene is the stand-in's own list, filled through the orvgp helpers.
#pragma once

#include <string>

#include "orvCore/component.h"
#include "orvCore/vec_types.h"

namespace orvgp {

// Appends an object to the scene; returns its index.
int AddSceneObject(const Component& object);
// Selects the object at index; an index outside the scene clears the selection.
void SelectSceneObject(int index);
// The selected object's transform, or null when nothing is selected. Valid until the
// scene changes.
Component* SelectedComponent();
// The number of times InitGameplay ran since the last reset.
int InitCount();
// Back to the load state: an empty scene, nothing selected.
void ResetState();

}  // namespace orvgp

// Removes the selected object from the scene; nothing is selected afterwards.
void DeleteSelectedObject();
// The selected object's position, Euler rotation (degrees) and scale; zero when none.
Vec3 GetSelectedObjectPosition();
Vec3 GetSelectedObjectRotation();
Vec3 GetSelectedObjectScale();
// Set the selected object's position, Euler rotation (degrees) and scale; nothing when none.
void SetSelectedObjectPosition(Vec3 pos);
void SetSelectedObjectRotation(Vec3 rot);
void SetSelectedObjectScale(Vec3 scale);
// The selected object's scene index, -1 when none.
int GetSelectedObjectIndex();
// True when the scene holds no object.
bool IsSceneObjectsEmpty();
// The selected object's ID, -1 when none.
int SceneObjectGetID();
// The name of the first object with that ID, "" when none has it.
std::string GetSceneObjectByID(int id);
// True when an object is selected.
bool IsObjectSelected();
// True when the scene holds an object that is not the selected one.
bool IsAnyObjectNotSelected();
// Selects nothing.
void ClearSelectedObject();

// The gameplay function register the editor holds.
class FunctionsRegister {
public:
    // Sets up the gameplay functions (counted).
    void InitGameplay();
};

// The renderer's globals the editor reads and fills: reporter slots, the scene, the
// camera, the framebuffer size and the UI font.
#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "orvCore/component.h"
#include "orvGeometry/vertex.h"

struct ImFont;

// A mesh as loaded: its vertices and, three per triangle, the indices into them.
struct StaticMesh {
    std::vector<orvgeom::nsVertex> vertices;
    std::vector<unsigned> indices;
};

// One object of the scene as the editor's object list sees it.
class ModelObject {
public:
    Component component;        // transform and display name
    bool hideFromList = false;  // left out of the editor's object list
    bool visible = true;        // drawn in the 3D view
    float fraction = 0.0f;      // a per-object share the list shows as a bar (not clamped)

    std::shared_ptr<StaticMesh> mesh;  // null for an object without geometry
    glm::mat4 modelMatrix{1.0f};       // what updateModelMatrix last computed
    std::int32_t materialIndex = 0;    // into the material manager's list, not checked
    // The model's mesh groups, besides mesh; the pointers are the owner's and may be null.
    std::vector<std::vector<StaticMesh*>> meshGroups;

    // Triangles (indices / 3) over the mesh groups and mesh.
    std::size_t GetTotalTriangleCount() const;

    // Moves the object and refreshes modelMatrix.
    void set_Position(const glm::vec3& position);
    // Stores the rotation as Component::setQuatRotation does; modelMatrix waits for updateModelMatrix.
    void setQuatRotation(const glm::quat& rotation);
    // modelMatrix = the component's transform.
    void updateModelMatrix();
};

// Long operations report through this; the editor installs its implementation.
class IProgressReporter {
public:
    virtual void Show(float progress, const std::string& text, float timeoutSeconds) = 0;
    virtual void Update(float progress, const std::string& text) = 0;
    virtual void Hide() = 0;
    virtual void Draw() = 0;
    virtual ~IProgressReporter() = default;
};

// Short messages report through this; the editor installs its implementation.
class IToastReporter {
public:
    virtual void Push(const std::string& text, float durationSeconds) = 0;
    virtual void Draw() = 0;
    virtual ~IToastReporter() = default;
};

// The loaded scene: its objects in scene order.
struct Scene {
    std::vector<ModelObject*> objects;
};

// The 3D view's camera.
struct Camera {
    glm::vec3 position{0.0f, 0.0f, 5.0f};
    glm::vec3 front{0.0f, 0.0f, -1.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    float aspect = 1280.0f / 720.0f;  // width / height of the view; the host keeps it current
};

extern IProgressReporter* g_ProgressReporter;  // null until the editor installs one
extern IToastReporter* g_ToastReporter;        // null until the editor installs one
extern Scene* g_scene;                         // null while no scene is loaded
extern Camera camera;
extern int SCR_WIDTH;    // framebuffer width in pixels, 1280 at load
extern int SCR_HEIGHT;   // framebuffer height in pixels, 720 at load
extern ImFont* ui_Font;  // the UI font once the UI context is created, else null

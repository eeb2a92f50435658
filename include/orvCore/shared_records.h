// Small records the core exports to the other libraries: the texture record, the
// abstract shader, the node-template list and the node editor's pin colours.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

// A texture as the model service lists it in its meshes; text1/text2 carry no fixed meaning.
struct Texture {
    Texture() = default;
    Texture(std::uint32_t id, std::string text1, std::string text2);

    std::uint32_t id = 0;
    std::string text1;
    std::string text2;
};

// A GPU shader program; the implementations live in the renderer.
class Shader {
public:
    Shader() = default;
    Shader(const Shader&) = default;
    Shader& operator=(const Shader&) = default;
    virtual ~Shader() = default;

    virtual void Bind() = 0;
    virtual void Unbind() = 0;
    // Recompiles from the shader's sources; false when that fails.
    virtual bool Reload() = 0;
    virtual bool IsValid() const = 0;
    virtual std::uint32_t GetProgramID() const = 0;
    virtual const std::string& GetName() const = 0;
    virtual bool HasUniform(const std::string& name) const = 0;
    virtual void SetBool(const std::string& name, bool value) = 0;
    virtual void SetInt(const std::string& name, int value) = 0;
    virtual void SetUInt(const std::string& name, std::uint32_t value) = 0;
    virtual void SetFloat(const std::string& name, float value) = 0;
    virtual void SetVec2(const std::string& name, const glm::vec2& value) = 0;
    virtual void SetVec3(const std::string& name, const glm::vec3& value) = 0;
    virtual void SetVec4(const std::string& name, const glm::vec4& value) = 0;
    virtual void SetMat3(const std::string& name, const glm::mat3& value) = 0;
    virtual void SetMat4(const std::string& name, const glm::mat4& value) = 0;
    // Binds textureId to the sampler name on texture unit unit.
    virtual void SetTexture(const std::string& name, std::uint32_t textureId, int unit) = 0;
};

// One node template offered by the node editor: its listed name and its Lua file.
struct NodeTemplateMetadata {
    std::string name;
    std::string path;
};

// The node templates; empty at load, the core never adds to it.
extern std::vector<NodeTemplateMetadata> templateLibrary;

// The colour of a node pin (red in the low byte, alpha in the high byte); every
// execution-flow pin is yellow, unknown data types grey.
std::uint32_t GetPortColor(const std::string& typeName, bool isExecPort);

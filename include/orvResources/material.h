// The material record and the small insertion-ordered material registry.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <string>
#include <unordered_set>
#include <vector>

class IMaterialService;

// One surface material as read from a material file.
struct M_Material {
    std::int32_t id0 = 0;
    std::int32_t id1 = 0;
    std::int32_t id2 = 0;
    float factor0 = 1.0f;
    float factor1 = 1.0f;
    glm::vec3 Color{0.0f, 0.0f, 0.0f};
    float transparency = 1.0f;
    bool useEmission = false;
    float emissionAmplitude = 0.0f;
    float emissionStrength = 0.0f;
    float emissionFrequency = 1.0f;
    glm::vec3 emissionColor{0.0f, 0.0f, 0.0f};
    std::string emissionTexturePath;
    std::string albedoTexturePath;
    std::string normalTexturePath;
    std::string metallicTexturePath;
    std::string roughnessTexturePath;
    std::string aoTexturePath;
    std::string albedoTextureKey;
    std::string normalTextureKey;
    std::string metallicTextureKey;
    std::string roughnessTextureKey;
    std::string aoTextureKey;
    float specularIntensity = 0.2f;
    float metallicSaturation = 1.0f;
    float roughnessSaturation = 1.0f;
    float aoSaturation = 1.0f;
    float normalSaturation = 1.0f;
    std::string name;

    // Equal when the three ids, the name and the three colour components are equal.
    bool operator==(const M_Material& other) const;
    // True when neither an albedo texture path nor its key is set.
    bool isEmpty() const;
};

// Materials in insertion order, unique by name; an index into the list is a material index.
class MaterialManager {
public:
    MaterialManager();

    // Appends a copy unless a material of that name is already present.
    void addMaterial(const M_Material& material);
    // The material at index, or one shared default record (kept across calls) when out of range.
    M_Material& getMaterial(std::uint64_t index);
    // Position of the first material equal to material, or all bits set.
    std::uint64_t getMaterialIndex(const M_Material& material) const;
    // Position of the first material of that name, or -1.
    std::int32_t getMaterialIndex(const std::string& name) const;
    // Whether a material of that name is present.
    bool contains(const std::string& name) const;
    // Writes every name, in list order, to the logger at string level.
    void logAllMaterialNames() const;
    void setService(IMaterialService* materialService) { service = materialService; }
    IMaterialService* getService() const { return service; }

private:
    std::vector<M_Material> materials;
    std::unordered_set<std::string> names;
    IMaterialService* service = nullptr;
};

// The material record's comparisons and the insertion-ordered material registry.
#include "orvResources/material.h"

#include <limits>

#include "orvCore/logger.h"

// Texture paths, keys and the emission settings are ignored, so two records that differ only in
// transparency count as equal.
bool M_Material::operator==(const M_Material& other) const {
    return id0 == other.id0 && id1 == other.id1 && id2 == other.id2 && name == other.name &&
           Color.x == other.Color.x && Color.y == other.Color.y && Color.z == other.Color.z;
}

bool M_Material::isEmpty() const {
    // Only albedo counts: a record with just a normal map is still empty.
    return albedoTexturePath.empty() && albedoTextureKey.empty();
}

MaterialManager::MaterialManager() {
    names.max_load_factor(1.0f);
}

void MaterialManager::addMaterial(const M_Material& material) {
    // For a name already in the set, insert reports false, so the first record of a name stays and
    // later ones are dropped.
    if (!names.insert(material.name).second) return;
    materials.push_back(material);
}

M_Material& MaterialManager::getMaterial(std::uint64_t index) {
    if (index < materials.size()) return materials[index];
    static M_Material outOfRange;  // shared by every manager, lives until the library unloads
    return outOfRange;
}

std::uint64_t MaterialManager::getMaterialIndex(const M_Material& material) const {
    for (std::size_t i = 0; i < materials.size(); ++i) {
        if (materials[i] == material) return i;
    }
    // Passed to getMaterial, this value is past the end and yields the fallback record.
    return std::numeric_limits<std::uint64_t>::max();
}

std::int32_t MaterialManager::getMaterialIndex(const std::string& name) const {
    for (std::size_t i = 0; i < materials.size(); ++i) {
        if (materials[i].name == name) return static_cast<std::int32_t>(i);
    }
    // Converted to getMaterial's unsigned index, -1 becomes that same maximum.
    return -1;
}

bool MaterialManager::contains(const std::string& name) const {
    return names.count(name) != 0;
}

void MaterialManager::logAllMaterialNames() const {
    for (const M_Material& material : materials) LOG.String(material.name);
}

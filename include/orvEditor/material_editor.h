// The material editor's window object; it draws nothing and saves nothing.
#pragma once

#include <cstdint>
#include <string>

class MaterialEditor {
public:
    // Five empty texts and three zero fields.
    MaterialEditor() = default;
    // Each does nothing.
    void drawMatEditor();
    void DrawMaterialsList(const std::string& name);
    void DrawTextureList(const std::string& name);
    void saveMaterialToConfig(const std::string& name, const std::string& material);

    // No operation reads these yet.
    std::string materialName;
    std::string texturePath;
    std::string shaderName;
    std::string configPath;
    std::string filter;
    std::uint64_t selectedMaterial = 0;
    std::uint64_t selectedTexture = 0;
    std::uint64_t flags = 0;
};

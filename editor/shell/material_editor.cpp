// The material editor has no behaviour yet: its operations are placeholders scripts may call.
#include "orvEditor/material_editor.h"

void MaterialEditor::drawMatEditor() {}
void MaterialEditor::DrawMaterialsList(const std::string&) {}
void MaterialEditor::DrawTextureList(const std::string&) {}
void MaterialEditor::saveMaterialToConfig(const std::string&, const std::string&) {}

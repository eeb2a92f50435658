// What a canvas may hold: the counts a panel file or an edit may add, each a setting of the
// "settings" set. The bounds of the values Dear ImGui draws are the elements' ClampValues.
#pragma once

#include <cstddef>

#include "orvEditor/ui_element.h"

struct UIPanel;

// Brings the panel's drawn values within safe bounds, as UIElement::ClampValues does.
void ClampPanelValues(UIPanel& panel, const ValueReport& report);

// Panels one panel file may hold ("canvas_max_panels", default 256).
std::size_t MaxPanelsPerFile();
// Elements one panel file may hold over all its panels ("canvas_max_elements", default 4096).
std::size_t MaxElementsPerFile();
// Options of a combo box, images of a slideshow ("element_max_items", default 1000).
std::size_t MaxElementItems();

// Entry points for the host: the services are created and destroyed here, in the order
// texture, material, model (and destroyed in reverse).
#pragma once

#include "orvResources/material_service.h"
#include "orvResources/model_service.h"
#include "orvResources/texture_service.h"

// The global texture service; every call returns the same object.
ITextureService* CreateTextureService();
// Same as CreateTextureService.
ITextureService* GetGlobalTextureService();
// Does nothing: the texture service lives as long as the library.
void DestroyTextureService(ITextureService* service);

// A new material service using textures (not owned).
IMaterialService* CreateMaterialService(ITextureService* textures);
// Stops and joins its worker, then deletes it; null is allowed.
void DestroyMaterialService(IMaterialService* service);

// A new model service using materials (may be null); it becomes the global model service.
IModelService* CreateModelService(IMaterialService* materials);
// Joins its worker and deletes it; clears the global model service when it was that one.
void DestroyModelService(IModelService* service);
// Replaces the global model service (no ownership change).
void SetGlobalModelService(IModelService* service);
// The global model service, or null.
IModelService* GetGlobalModelService();

// Applies the limits of the "settings" set (a missing key keeps its default, an invalid one is
// logged): "image_max_side" (pixels) and "image_max_decoded_mib" for the texture service,
// "data_instruction_budget" (Lua instructions) and "data_memory_limit" (MiB) for every data file
// read into a Lua state of its own. The host calls it once the configuration is loaded.
void ApplyResourceLimitSettings();

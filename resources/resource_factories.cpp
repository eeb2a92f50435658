// Factory and destroy functions of the three services, and the global model service.
#include "orvResources/resource_factories.h"

#include "material_service_impl.h"
#include "model_service_impl.h"
#include "orvResources/resources_globals.h"
#include "resources_internal.h"

// Hands out the services: one shared texture service that its destroy function leaves alone, and
// material and model services allocated per call and freed by theirs.
ITextureService* CreateTextureService() {
    return &gTextureService;
}

ITextureService* GetGlobalTextureService() {
    return &gTextureService;
}

void DestroyTextureService(ITextureService*) {}

IMaterialService* CreateMaterialService(ITextureService* textures) {
    return new MaterialServiceImpl(textures);
}

void DestroyMaterialService(IMaterialService* service) {
    delete service;
}

IModelService* CreateModelService(IMaterialService* materials) {
    gModelService = new ModelServiceImpl(materials);
    return gModelService;
}

void DestroyModelService(IModelService* service) {
    if (!service) return;
    // The global is cleared only if it points at this service: after creating A and then B,
    // destroying A leaves B in place.
    if (gModelService == service) gModelService = nullptr;
    delete service;
}

void SetGlobalModelService(IModelService* service) {
    gModelService = service;
}

IModelService* GetGlobalModelService() {
    return gModelService;
}

// Globals of the resource library that are not exported.
#pragma once

class IModelService;

// The global model service, set by CreateModelService and SetGlobalModelService.
extern IModelService* gModelService __attribute__((visibility("hidden")));

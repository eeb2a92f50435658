// The editor object's library-wide companions, shared by its start-up and its frame.
#pragma once

#include "orvModelCreator/tool_state.h"
#include "orvRender/model_loader.h"

// The model-tool core the start-up starts and every frame advances.
extern ModelCreatorCore g_ModelCreatorCore;
// The renderer's navigation panel the frame draws; made at load, never deleted.
extern ContentBrowser* const g_ContentBrowserNav;

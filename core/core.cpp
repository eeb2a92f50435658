// Core start-up (see core.h).
#include "orvCore/core.h"

#include "orvCore/time_system.h"
#include "orvCore/virtual_file_system.h"

namespace {

// Mount order is search order: a path in two archives resolves to the earlier one.
constexpr const char* kStartupArchives[] = {
    "../Shaders.orvdata",
    "../scripts.orvdata",
    "../content.orvdata",
    "../configs.orvdata",
};

}  // namespace

void Core::InitCore() {
    TimeSystem::Init();
    // Mount reports its own failures; start-up goes on without that archive.
    for (const char* archive : kStartupArchives) g_VFS.Mount(archive);
    coreConfig.loadConfig("../configs/program_init.cfg");
    ConfigSystem::Get().loadConfig("settings", CONFIG::PATHS.settingsConfigPath);
}

void Core::Shutdown() {}

void Core::UpdateTime() {}

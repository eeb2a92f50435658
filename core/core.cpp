// Core start-up (see core.h).
#include "orvCore/core.h"

#include <csignal>
#include <cstdint>

#include "orvCore/file_io.h"
#include "orvCore/settings_values.h"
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

void ApplyFileSettings() {
    constexpr std::uint64_t kMiBLimit = std::uint64_t{1} << 40;
    const auto mib = orv::PositiveSetting("data_file_max_mib", kMiBLimit);
    orv::SetDataFileLimit(mib ? *mib << 20 : orv::kDataFileLimit);
}

}  // namespace

void Core::InitCore() {
    // A save past the file-size limit must fail as a write error, keeping the old file,
    // instead of the signal ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    TimeSystem::Init();
    // Mount reports its own failures; start-up goes on without that archive.
    for (const char* archive : kStartupArchives) g_VFS.Mount(archive);
    coreConfig.loadConfig("../configs/program_init.cfg");
    ConfigSystem::Get().loadConfig("settings", CONFIG::PATHS.settingsConfigPath);
    ApplyFileSettings();
}

void Core::Shutdown() {}

void Core::UpdateTime() {}

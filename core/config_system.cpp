// ConfigSystem: the process-wide registry of named configuration sets.
#include <cstdint>
#include <sstream>
#include <vector>

#include "orvCore/config.h"
#include "orvCore/logger.h"
#include "orvCore/virtual_file_system.h"

// Keeps ConfigManager sets by name in one instance, built on the first call and shared by the
// whole process.
ConfigSystem& ConfigSystem::Get() {
    static ConfigSystem instance;
    return instance;
}

void ConfigSystem::loadConfig(const std::string& name, const std::string& path) {
    // Indexing creates the set, so has(name) is true afterwards even when the file could not be
    // read and the set is empty.
    configs[name].loadConfig(path);
}

void ConfigSystem::loadConfigFromVFS(const std::string& name, const std::string& path) {
    std::vector<std::uint8_t> bytes;
    // Returns before configs is touched, so a failed read leaves an earlier set as it was.
    if (!g_VFS.ReadFile(path, bytes)) {
        LOG.Debug("VFS: Unable to load config from: " + path, 0);
        return;
    }
    std::istringstream input(std::string(bytes.begin(), bytes.end()));
    configs[name].loadFromStream(input);
}

void ConfigSystem::saveConfig(const std::string& name, const std::string& path) {
    const auto found = configs.find(name);
    if (found != configs.end()) found->second.saveConfig(path);
}

ConfigManager& ConfigSystem::get(const std::string& name) {
    // at throws std::out_of_range for an unknown name instead of adding a set.
    return configs.at(name);
}

bool ConfigSystem::has(const std::string& name) const {
    return configs.count(name) != 0;
}

// Plain-text settings: key = value tables read from disk, archives or streams
// (ConfigManager), the process-wide registry of named tables (ConfigSystem) and the
// ten shared paths the host fills in (CONFIG::PATHS).
#pragma once

#include <istream>
#include <string>
#include <unordered_map>

// One table of text keys and text values. Not thread-safe: one thread at a time.
class ConfigManager {
public:
    using Table = std::unordered_map<std::string, std::string>;

    ConfigManager() = default;
    ConfigManager(const ConfigManager& other) = default;
    // Copies the other table (entries and load factor); self-assignment changes nothing.
    ConfigManager& operator=(const ConfigManager& other) = default;

    // Replaces the table by the lines of the disk file; a missing file, or a path that is
    // not a regular file (a FIFO, a device), leaves it empty without blocking.
    void loadConfig(const std::string& path);
    // Replaces the table by the lines of the archive file read through g_VFS.
    void loadConfigVFS(const std::string& path);
    // Replaces the table by the lines the stream yields from its current position.
    void loadFromStream(std::istream& input);
    // Writes every entry as "key = value", whole or not at all (orv::WriteFileAtomically),
    // and logs each entry once the file is in place.
    void saveConfig(const std::string& path);

    // The value, or "" (with a DEBUG line) when the key is absent; never creates it.
    std::string getConfigValue(const std::string& key) const;
    // True only when the value is exactly "true".
    bool getBool(const std::string& key) const;
    // The value's leading number (C locale); throws std::invalid_argument or
    // std::out_of_range as std::stof does.
    float getFloat(const std::string& key) const;
    // The table itself, for iteration.
    const Table& getAll() const;

    // Inserts or replaces, silently.
    void setConfigValue(const std::string& key, const std::string& value);
    // Stores "true" or "false".
    void setBool(const std::string& key, bool value);
    // Stores the value in "%f" form and logs the change at INFO.
    void setFloat(const std::string& key, float value);
    // Removes every entry.
    void clear();
    // Removes the entry when present; an absent key is no error.
    void removeKey(const std::string& key);

private:
    Table config;
};

// The process-wide registry of named ConfigManager sets; sets are never removed.
class ConfigSystem {
public:
    // The single instance, created on first use (thread-safe first call).
    static ConfigSystem& Get();

    // The set `name` (created empty when absent), then its loadConfig(path).
    void loadConfig(const std::string& name, const std::string& path);
    // Reads `path` whole from g_VFS into the set `name`; on failure logs and creates nothing.
    void loadConfigFromVFS(const std::string& name, const std::string& path);
    // Saves the set when it exists; otherwise does nothing.
    void saveConfig(const std::string& name, const std::string& path);
    // The set; throws std::out_of_range when absent and creates nothing.
    ConfigManager& get(const std::string& name);
    // Whether a set of that name exists.
    bool has(const std::string& name) const;

    ConfigSystem(const ConfigSystem&) = delete;
    ConfigSystem& operator=(const ConfigSystem&) = delete;

private:
    ConfigSystem() = default;
    ~ConfigSystem() = default;

    std::unordered_map<std::string, ConfigManager> configs;
};

// Ten shared paths, all empty until the host assigns them. Only the last two are
// read by the libraries: the "settings" set's file and the editor's start-up file.
struct ConfigPaths {
    std::string rootPath;
    std::string binPath;
    std::string configsPath;
    std::string scriptsPath;
    std::string contentPath;
    std::string shadersPath;
    std::string projectsPath;
    std::string logPath;
    std::string settingsConfigPath;
    std::string editorConfigPath;
};

namespace CONFIG {
extern ConfigPaths PATHS;
}  // namespace CONFIG

// ConfigManager: the key = value line grammar shared by the disk, archive and stream
// readers, the whole-or-nothing writer, and the typed getters and setters.
#include <locale>
#include <memory>
#include <sstream>

#include "orvCore/config.h"
#include "orvCore/file_io.h"
#include "orvCore/logger.h"
#include "orvCore/number_text.h"
#include "orvCore/virtual_file_system.h"

namespace {

// The stream reader tests "float" only when no "bool" was found; the file and
// archive readers test it in any case, so "bool float x" means "x" there.
enum class TypeWordRule { FloatAfterBool, FloatUnlessBool };

constexpr const char* kBlanks = " \t";

void TrimLeft(std::string& text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    text.erase(0, first == std::string::npos ? text.size() : first);
}

void Trim(std::string& text) {
    const std::size_t last = text.find_last_not_of(kBlanks);
    text.erase(last == std::string::npos ? 0 : last + 1);
    TrimLeft(text);
}

// Removes a leading type word (and the blanks after it) from key; true when found.
bool TakeTypeWord(std::string& key, const std::string& word) {
    if (key.compare(0, word.size(), word) != 0) return false;
    key.erase(0, word.size());
    TrimLeft(key);
    return true;
}

void StoreLine(const std::string& line, TypeWordRule rule, ConfigManager::Table& table) {
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) return;
    std::string key = line.substr(0, equals);
    std::string value = line.substr(equals + 1);
    Trim(key);
    Trim(value);

    const bool isBool = TakeTypeWord(key, "bool");
    bool isFloat = false;
    if (!isBool || rule == TypeWordRule::FloatAfterBool) isFloat = TakeTypeWord(key, "float");
    if (!isBool && !isFloat) {
        table[key] = value;
        return;
    }
    // A typed value keeps only its first word; an empty one leaves an earlier value.
    std::istringstream words(value);
    words.imbue(std::locale::classic());
    std::string word;
    std::string& entry = table[key];
    if (words >> word) entry = word;
}

void ReadLines(std::istream& input, TypeWordRule rule, bool stripCarriageReturn,
               ConfigManager::Table& table) {
    std::string line;
    while (std::getline(input, line)) {
        // Text-mode reads on Windows turned "\r\n" into "\n"; disk files keep that.
        if (stripCarriageReturn && !line.empty() && line.back() == '\r') line.pop_back();
        StoreLine(line, rule, table);
    }
}

// Writes the table whole or not at all; each entry is logged once the file is in place.
bool WriteTable(const ConfigManager::Table& table, const std::string& path) {
    std::string text;
    for (const auto& [key, value] : table) text.append(key).append(" = ").append(value).push_back('\n');
    if (!orv::WriteFileAtomically(path, text)) return false;
    for (const auto& [key, value] : table) {
        LOG.Stream(LogLevel::INFO) << "Saving configuration: " << key << " = " << value;
        LOG.Flush(0);
    }
    return true;
}

}  // namespace

void ConfigManager::loadConfig(const std::string& path) {
    config.clear();
    // A FIFO or device is refused rather than waited on.
    std::string text;
    if (!orv::ReadRegularFile(path, text)) return;
    std::istringstream file(std::move(text));
    ReadLines(file, TypeWordRule::FloatAfterBool, true, config);
}

void ConfigManager::loadConfigVFS(const std::string& path) {
    config.clear();
    const std::unique_ptr<std::istream> stream = g_VFS.OpenFileStream(path);
    if (!stream || stream->fail()) {
        LOG.Debug("Unable to open config from VFS: " + path, 0);
        return;
    }
    // Archive bytes are kept as stored: a "\r" before "\n" stays in the line.
    ReadLines(*stream, TypeWordRule::FloatAfterBool, false, config);
}

void ConfigManager::loadFromStream(std::istream& input) {
    config.clear();
    ReadLines(input, TypeWordRule::FloatUnlessBool, false, config);
}

void ConfigManager::saveConfig(const std::string& path) {
    if (!WriteTable(config, path)) {
        LOG.Debug("Unable to open file " + path, 0);
        return;
    }
    LOG.Debug("Config saved to" + path, 0);
}

std::string ConfigManager::getConfigValue(const std::string& key) const {
    const auto found = config.find(key);
    if (found != config.end()) return found->second;
    LOG.Debug("Config key not found: " + key, 0);
    return {};
}

bool ConfigManager::getBool(const std::string& key) const {
    return getConfigValue(key) == "true";
}

float ConfigManager::getFloat(const std::string& key) const {
    return orv::ParseFloat(getConfigValue(key));
}

const ConfigManager::Table& ConfigManager::getAll() const {
    return config;
}

void ConfigManager::setConfigValue(const std::string& key, const std::string& value) {
    config[key] = value;
}

void ConfigManager::setBool(const std::string& key, bool value) {
    config[key] = value ? "true" : "false";
}

void ConfigManager::setFloat(const std::string& key, float value) {
    config[key] = orv::FormatFixed(value);
    LOG.Stream(LogLevel::INFO) << "Set " << key << " to " << orv::FormatGeneral(value);
    LOG.Flush(0);
}

void ConfigManager::clear() {
    config.clear();
}

void ConfigManager::removeKey(const std::string& key) {
    config.erase(key);
}

// Label translations: the label file is data, so it runs in a throw-away state that
// holds only the base library, and its pairs are read as texts.
#include "orvEditor/label_localization.h"

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "orvCore/file_io.h"
#include "orvCore/logger.h"
#include "orvCore/virtual_file_system.h"
#include "orvLua/state.h"
#include "orvLua/table.h"

std::unordered_map<std::string, std::string> g_labelTranslations;

namespace {
constexpr std::size_t kMaxCodeLength = 16;
}  // namespace

// The code becomes part of a path: no separators, dots or other surprises.
bool IsLanguageCode(const std::string& code) {
    if (code.empty() || code.size() > kMaxCodeLength) return false;
    for (const char c : code) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '_' || c == '-';
        if (!plain) return false;
    }
    return true;
}

namespace {

constexpr std::string_view kLogPrefix = "Cannot load label localization: ";

void Report(const std::string& text) {
    LOG.Info(std::string(kLogPrefix) + text, 0);
}

// A refused code as it may be shown in one log line: the first bytes, unprintable ones as \xNN.
std::string Shown(const std::string& code) {
    constexpr std::size_t kShown = 32;
    std::string text;
    for (const char c : code.substr(0, kShown)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f) {
            text += c;
        } else {
            constexpr char kHex[] = "0123456789abcdef";
            text += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xf]};
        }
    }
    return code.size() > kShown ? text + "..." : text;
}

struct LabelRun {
    bool found = false;  // false: neither the archives nor the disk have the file
    orvlua::RunResult result;
};

// Runs the label file in data: from the archives, else from the deployed scripts folder on disk.
LabelRun RunLabelFile(orvlua::State& data, const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (g_VFS.ReadFile(path, bytes)) {
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return {true, orvlua::RunChunk(data, text, path)};
    }
    std::string text;
    if (!orv::ReadRegularFile("../" + path, text)) return {};
    return {true, orvlua::RunChunk(data, text, "@../" + path)};
}

// The table's pairs as texts; throws past the file's limits.
std::unordered_map<std::string, std::string> PairsOf(const orvlua::Ref& table) {
    std::unordered_map<std::string, std::string> pairs;
    orvlua::Table(table).ForEachPair([&](const orvlua::Slot& key, const orvlua::Slot& value) {
        pairs[key.Text().value_or("")] = value.Text().value_or("");
    });
    return pairs;
}

void LoadLabelFile(const std::string& path) {
    orvlua::State data(orvlua::Libs::Base, path);  // a data state: budget and memory cap
    const LabelRun run = RunLabelFile(data, path);
    if (!run.found) return Report(path);
    if (!run.result.Ok()) return Report(path + ": " + run.result.ErrorText());
    if (run.result.results.empty()) return;
    const orvlua::Type type = run.result.results.front().GetType();
    if (type == orvlua::Type::Nil) return;
    if (type != orvlua::Type::Table) return Report(path + ": the file returns no table");
    g_labelTranslations = PairsOf(run.result.results.front());
}

}  // namespace

void LoadLabelTranslations(const std::string& languageCode) {
    g_labelTranslations.clear();
    if (!IsLanguageCode(languageCode)) {
        Report("refused language code \"" + Shown(languageCode) + "\" (1 to 16 letters, digits, '_' or '-')");
        return;
    }
    const std::string path = "scripts/localization/ui_labels_" + languageCode + ".lua";
    try {
        LoadLabelFile(path);
    } catch (const orvlua::Error& e) {  // over a limit of the file
        Report(e.LuaMessage());
    } catch (const std::exception& e) {  // no memory for what the file holds
        Report(path + ": " + e.what());
    }
}

std::string tr_label(const std::string& key) {
    const auto it = g_labelTranslations.find(key);
    return it == g_labelTranslations.end() ? key : it->second;
}

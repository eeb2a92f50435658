// Reads numeric settings from the configuration's "settings" set; every library shares it.
#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>

#include "orvCore/config.h"
#include "orvCore/logger.h"

namespace orv {

// The text of key in the "settings" set; null when the set or the key is missing.
inline const std::string* SettingText(const char* key) {
    if (!ConfigSystem::Get().has("settings")) return nullptr;
    const ConfigManager::Table& table = ConfigSystem::Get().get("settings").getAll();
    const auto it = table.find(key);
    return it == table.end() ? nullptr : &it->second;
}

// The whole text read as a number (C locale, no sign tricks), or nothing.
template <typename Number>
std::optional<Number> ParseSettingNumber(const std::string& text) {
    Number value{};
    const char* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || rest != end) return std::nullopt;
    return value;
}

inline void WarnInvalidSetting(const char* key, const std::string& text) {
    LOG.Warning(std::string("[Settings] Ignoring invalid setting ") + key + " = " + text, 0,
                "orvSettings", __LINE__);
}

// A whole-number setting in 1 .. limit - 1; a missing key gives nothing, an invalid one is
// logged and gives nothing.
inline std::optional<std::uint64_t> PositiveSetting(const char* key, std::uint64_t limit) {
    const std::string* text = SettingText(key);
    if (!text) return std::nullopt;
    const std::optional<std::uint64_t> value = ParseSettingNumber<std::uint64_t>(*text);
    if (value && *value > 0 && *value < limit) return value;
    WarnInvalidSetting(key, *text);
    return std::nullopt;
}

}  // namespace orv

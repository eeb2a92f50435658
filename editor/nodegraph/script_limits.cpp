// The limits every entry into a script runs under, taken from the "settings" set.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "orvCore/settings_values.h"
#include "orvEditor/script_runner.h"
#include "orvLua/state.h"

namespace {

// A time in seconds above zero (fractions allowed); a missing key gives nothing, an invalid
// one is logged and gives nothing.
std::optional<double> SecondsSetting(const char* key) {
    constexpr double kLongest = 1e6;
    const std::string* text = orv::SettingText(key);
    if (!text) return std::nullopt;
    const std::optional<double> value = orv::ParseSettingNumber<double>(*text);
    if (value && std::isfinite(*value) && *value > 0 && *value < kLongest) return value;
    orv::WarnInvalidSetting(key, *text);
    return std::nullopt;
}

}  // namespace

void ApplyScriptLimitSettings() {
    constexpr std::uint64_t kMiBLimit = std::uint64_t{1} << 40;
    orvlua::ScriptLimits limits;
    if (const auto seconds = SecondsSetting("script_time_limit")) limits.timeLimit = *seconds;
    if (const auto mib = orv::PositiveSetting("script_memory_limit", kMiBLimit))
        limits.memoryLimit = static_cast<std::size_t>(*mib << 20);
    orvlua::SetDefaultScriptLimits(limits);
}

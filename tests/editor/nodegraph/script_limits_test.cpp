// The "settings" set's script limits reach every entry into a script.
#include <gtest/gtest.h>

#include "orvCore/config.h"
#include "orvCore/logger.h"
#include "orvEditor/script_runner.h"
#include "orvLua/state.h"
#include "scratch_folder.h"

namespace {

// Feeds settings text through the config system and checks which script limits become the
// defaults. Each case writes a file, loads it as the "settings" set, applies it, then compares
// both limits and whether a warning was logged. The log, the config and the limits outlive a case,
// so the log is cleared each round and an absent file is loaded at the end.
bool Warned() {
    for (const auto& entry : LOG.GetLogs())
        if (entry.level == LogLevel::WARNING) return true;
    return false;
}

TEST(ScriptLimitSettings, SettingsReplaceTheDefaultsAndBadValuesKeepThem) {
    const orv::test::ScratchFolder dir;
    const orvlua::ScriptLimits defaults;
    struct Case {
        const char* lines;
        double seconds;
        std::size_t memory;
        bool warned;
    };
    // The file counts memory in units of 2^20 bytes: 32 becomes 33554432. Zero, negative, infinite
    // and half-readable values such as 0,5 keep the default and warn, while a missing key keeps it
    // silently.
    const Case cases[] = {
        {"", defaults.timeLimit, defaults.memoryLimit, false},
        {"script_time_limit = 0.25\nscript_memory_limit = 32\n", 0.25, std::size_t(32) << 20, false},
        {"script_time_limit = 2\n", 2, defaults.memoryLimit, false},
        {"script_time_limit = 0\nscript_memory_limit = -1\n", defaults.timeLimit, defaults.memoryLimit, true},
        {"script_time_limit = 0,5\n", defaults.timeLimit, defaults.memoryLimit, true},
        {"script_time_limit = inf\n", defaults.timeLimit, defaults.memoryLimit, true},
    };
    for (const Case& c : cases) {
        LOG.ClearLogs();
        ConfigSystem::Get().loadConfig("settings", dir.Write("settings.cfg", c.lines));
        ApplyScriptLimitSettings();
        EXPECT_EQ(orvlua::DefaultScriptLimits().timeLimit, c.seconds) << c.lines;
        EXPECT_EQ(orvlua::DefaultScriptLimits().memoryLimit, c.memory) << c.lines;
        EXPECT_EQ(Warned(), c.warned) << c.lines;
    }
    ConfigSystem::Get().loadConfig("settings", dir / "absent.cfg");
    ApplyScriptLimitSettings();  // the defaults again for later tests
}

}  // namespace

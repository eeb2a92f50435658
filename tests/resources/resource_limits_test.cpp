// The "settings" set's limits reach the texture service and every data file's Lua state.
#include <gtest/gtest.h>

#include "orvCore/config.h"
#include "orvCore/logger.h"
#include "orvLua/state.h"
#include "orvLua/table.h"
#include "orvResources/resource_factories.h"
#include "orvResources/resources_globals.h"
#include "resource_fixtures.h"

namespace {

using namespace orv::test;

// Looks at everything logged since the last ClearLogs, so a caller must clear the log first or an
// older warning would count.
bool Warned() {
    for (const auto& entry : LOG.GetLogs())
        if (entry.level == LogLevel::WARNING) return true;
    return false;
}

TEST(ResourceLimitSettings, SettingsReplaceTheDefaultsAndBadValuesKeepThem) {
    TempDir dir;
    // Default-constructed limits serve as the reference, so a change of the defaults needs no
    // change in this test.
    const ImageLimits images;
    const orvlua::DataLimits data;
    struct Case {
        const char* lines;
        std::int32_t side;
        std::uint64_t decoded;
        std::uint64_t budget;
        std::size_t memory;
        std::size_t entries;
        bool warned;
    };
    // The two sizes are given in MiB: 2 becomes 2 << 20 = 2097152 bytes and 8 becomes 8388608.
    // Zero, negative numbers, a decimal comma and an exponent are all refused, each keeping its
    // default and leaving a warning.
    const Case cases[] = {
        {"", images.maxSide, images.maxDecodedBytes, data.instructionBudget, data.memoryLimit,
         orvlua::kDataEntryLimit, false},
        {"image_max_side = 64\nimage_max_decoded_mib = 2\ndata_instruction_budget = 5000\ndata_memory_limit "
         "= 8\ndata_max_entries = 500\n",
         64, 2u << 20, 5000, 8u << 20, 500, false},
        {"image_max_side = 0\ndata_instruction_budget = -5\n", images.maxSide, images.maxDecodedBytes,
         data.instructionBudget, data.memoryLimit, orvlua::kDataEntryLimit, true},
        {"data_memory_limit = 1,5\nimage_max_decoded_mib = 1e3\ndata_max_entries = 0\n", images.maxSide,
         images.maxDecodedBytes, data.instructionBudget, data.memoryLimit, orvlua::kDataEntryLimit, true},
    };
    for (const Case& c : cases) {
        LOG.ClearLogs();
        // The same set is loaded anew for each case. The third case follows one that set every
        // limit and does not mention the decoded size, so it also shows that earlier values do not
        // linger.
        WriteText(dir / "settings.cfg", c.lines);
        ConfigSystem::Get().loadConfig("settings", dir / "settings.cfg");
        ApplyResourceLimitSettings();
        EXPECT_EQ(gTextureService.GetImageLimits().maxSide, c.side) << c.lines;
        EXPECT_EQ(gTextureService.GetImageLimits().maxDecodedBytes, c.decoded) << c.lines;
        EXPECT_EQ(orvlua::DefaultDataLimits().instructionBudget, c.budget) << c.lines;
        EXPECT_EQ(orvlua::DefaultDataLimits().memoryLimit, c.memory) << c.lines;
        EXPECT_EQ(orvlua::DataEntryLimit(), c.entries) << c.lines;
        EXPECT_EQ(Warned(), c.warned) << c.lines;
    }
    // The limits are shared by the whole process; loading a file that does not exist empties the
    // set again.
    ConfigSystem::Get().loadConfig("settings", dir / "absent.cfg");
    ApplyResourceLimitSettings();  // the defaults again for later tests
}

TEST(ResourceLimitSettings, ADataStateMadeAfterwardsRunsUnderTheNewBudget) {
    TempDir dir;
    WriteText(dir / "settings.cfg", "data_instruction_budget = 100000\n");
    ConfigSystem::Get().loadConfig("settings", dir / "settings.cfg");
    ApplyResourceLimitSettings();
    // Created only after the settings were applied, because the test expects a state to run under
    // the limits in force when it is made.
    orvlua::State state(orvlua::Libs::Base, "loop.lua");
    // Ten million rounds are far beyond a budget of 100000 instructions. The loop is still finite,
    // so if the budget had no effect the test would fail instead of hanging.
    const orvlua::RunResult status = orvlua::RunChunk(state, "for i = 1, 10000000 do end", "loop.lua");
    EXPECT_FALSE(status.Ok());
    EXPECT_NE(status.ErrorText().find("loop.lua exceeded its instruction budget"), std::string::npos)
        << status.ErrorText();
    // Without this, the small budget would stay in force for the tests that follow.
    ConfigSystem::Get().loadConfig("settings", dir / "absent.cfg");
    ApplyResourceLimitSettings();
}

}  // namespace

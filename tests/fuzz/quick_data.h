// Set-up shared by the data-reader fuzzers: muted streams and small data limits, so each
// input is quick and the limits themselves are met often.
#pragma once

#include <cstddef>

#include "orvLua/state.h"
#include "orvLua/table.h"
#include "quiet_streams.h"

namespace orv::fuzz {

inline bool QuietAndQuick() {
    MuteStandardStreams();
    orvlua::SetDefaultDataLimits({2'000'000, std::size_t(32) << 20});
    orvlua::SetDataEntryLimit(100'000);
    return true;
}

}  // namespace orv::fuzz

// The errors the logger holds, as their writers worded them: without the logger's source
// and value parts ("File: f, Line: n | Description: <message> | Value: v").
#pragma once

#include <string>

#include "orvCore/logger.h"

namespace orv::test {

// The message of the newest error in the logger's list; "" when it holds none.
inline std::string LastLoggedError() {
    const auto logs = LOG.GetLogs();
    for (auto entry = logs.rbegin(); entry != logs.rend(); ++entry) {
        if (entry->level != LogLevel::ERROR) continue;
        const std::string& text = entry->message;
        const std::size_t start = text.find(" | Description: ");
        const std::size_t end = text.rfind(" | Value: ");
        if (start == std::string::npos || end == std::string::npos || end < start) return text;
        return text.substr(start + 16, end - start - 16);
    }
    return "";
}

}  // namespace orv::test

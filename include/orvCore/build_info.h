// The build information the core library exports, and its printout for the host.
#pragma once

#include <string>

extern const std::string g_BuildFullString;     // "Orvane Engine v<version> build <code> (<commit>)"
extern const std::string g_BuildDateString;     // "dd.mm.yy [hh:mm:ss]"
extern const std::string g_BuildCode;           // "yymmdd-hhmm"
extern const std::string g_BuildVersionString;  // "major.minor.patch"
extern const std::string g_BuildCommitHash;     // short commit

// Writes the six build-information lines to standard output (not through the logger).
void PrintBuildInfo();

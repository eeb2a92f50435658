// Prints the build information; the strings themselves are core globals.
#include "orvCore/build_info.h"

#include <cstdio>

void PrintBuildInfo() {
    std::printf("Orvane Engine %s\n", g_BuildFullString.c_str());
    std::printf("Build Date: %s\n", g_BuildDateString.c_str());
    std::printf("Build Code: %s\n", g_BuildCode.c_str());
    std::printf("Version:    %s\n", g_BuildVersionString.c_str());
    std::printf("Commit:     %s\n", g_BuildCommitHash.c_str());
    std::printf("Build Type: Release\n");
}

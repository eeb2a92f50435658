// orvane: the host program. Starts the core from the working folder of a deployed
// program (bin/, with the archives and data folders one level up) and prints the
// build information.
#include "orvCore/build_info.h"
#include "orvCore/config.h"
#include "orvCore/core.h"

namespace {

// Paths as a deployed program sees them from its bin/ folder.
void FillPaths(ConfigPaths& paths) {
    paths.rootPath = "../";
    paths.binPath = "./";
    paths.configsPath = "../configs/";
    paths.scriptsPath = "../scripts/";
    paths.contentPath = "../content/";
    paths.shadersPath = "../shaders/";
    paths.projectsPath = "../projects/";
    paths.logPath = "./_log.cn";
    paths.settingsConfigPath = "../configs/settings.cfg";
    paths.editorConfigPath = "../configs/editor.cfg";
}

}  // namespace

int main() {
    FillPaths(CONFIG::PATHS);
    Core core;
    core.InitCore();
    PrintBuildInfo();
    core.Shutdown();
    return 0;
}

// The host's entry into the core: starts the clock, mounts the four archives and
// loads the start-up configuration.
#pragma once

#include "orvCore/config.h"

class Core {
public:
    // Starts the clock, mounts "../Shaders.orvdata", "../scripts.orvdata",
    // "../content.orvdata" and "../configs.orvdata" in that order (a missing one is
    // skipped), loads "../configs/program_init.cfg" into the core configuration and
    // the ninth path of CONFIG::PATHS into the "settings" set. Calling it again
    // repeats every step.
    void InitCore();
    // Does nothing.
    void Shutdown();
    // Does nothing; the host advances the clock with TimeSystem::Update.
    void UpdateTime();

    // The start-up configuration read by InitCore.
    const ConfigManager& CoreConfig() const { return coreConfig; }

private:
    ConfigManager coreConfig;
};

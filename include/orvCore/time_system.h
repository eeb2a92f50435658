// The frame clock: start, current and previous steady-clock times in nanoseconds,
// advanced once per frame by the host. Unguarded: it belongs to the UI thread.
#pragma once

#include <cstdint>

class TimeSystem {
public:
    TimeSystem() = delete;

    // start = current = previous = now.
    static void Init();
    // previous = current; current = now.
    static void Update();
    // Seconds from start to the current time of the last Update (0 before any Update).
    static double Time();
    // Seconds between the last two Updates (0 right after Init).
    static double DeltaTime();

private:
    static std::int64_t startNs;
    static std::int64_t currentNs;
    static std::int64_t previousNs;
};

// The frame clock over the steady clock (see time_system.h).
#include "orvCore/time_system.h"

#include <chrono>

namespace {

std::int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double Seconds(std::int64_t ns) {
    return static_cast<double>(ns) / 1e9;
}

}  // namespace

void TimeSystem::Init() {
    startNs = currentNs = previousNs = NowNs();
}

void TimeSystem::Update() {
    previousNs = currentNs;
    currentNs = NowNs();
}

double TimeSystem::Time() {
    return Seconds(currentNs - startNs);
}

double TimeSystem::DeltaTime() {
    return Seconds(currentNs - previousNs);
}

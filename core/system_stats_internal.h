// The parts of the process statistics that work on plain numbers and text, kept apart
// from the /proc reading so their rules can be checked with known inputs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace orv {

// CPU usage as a mean over a ring of the last 30 samples; each sample is the process's
// share (percent) of the machine's time since the previous reading.
class CpuUsageRing {
public:
    static constexpr std::size_t kSize = 30;
    // Takes the cumulative machine and process times (one unit for both); returns the mean
    // of the samples so far, or 0 without a sample when the machine time did not move.
    double Sample(double machineTime, double processTime);

private:
    double previousMachine = 0.0;
    double previousProcess = 0.0;
    std::array<float, kSize> samples{};
    std::size_t next = 0;
    bool filled = false;
};

// Local video memory (bytes) one /proc/<pid>/fdinfo/<fd> text reports; nullopt when the
// entry is not a DRM client with memory figures. "drm-total-*" is preferred over the older
// "drm-memory-*"; device-local regions ("vram*", "local*") over the rest when present.
std::optional<std::uint64_t> ParseDrmFdinfoBytes(const std::string& text);

}  // namespace orv

// Process statistics on Linux: resident memory (/proc/self/statm), CPU share
// (/proc/stat against getrusage) and video memory (DRM fdinfo entries).
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>
#include <vector>

#include "orvCore/platform_helpers.h"
#include "system_stats_internal.h"

namespace orv {
namespace {

constexpr std::uint64_t kMiB = 1024 * 1024;

std::optional<std::uint64_t> ParseUnsigned(std::string_view text) {
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data()) return std::nullopt;
    return value;
}

std::uint64_t UnitFactor(const std::string& unit) {
    if (unit == "KiB") return 1024;
    if (unit == "MiB") return kMiB;
    if (unit == "GiB") return kMiB * 1024;
    return 1;
}

struct RegionTotals {
    std::uint64_t all = 0;
    std::uint64_t local = 0;
    bool seen = false;
    bool localSeen = false;

    void Add(const std::string& region, std::uint64_t bytes) {
        seen = true;
        all += bytes;
        if (region.starts_with("vram") || region.starts_with("local")) {
            localSeen = true;
            local += bytes;
        }
    }
    std::uint64_t Bytes() const { return localSeen ? local : all; }
};

// Total machine time (all cores, idle included) in seconds from the first /proc/stat line.
std::optional<double> MachineSeconds() {
    std::ifstream stat("/proc/stat");
    std::string label;
    if (!(stat >> label) || label != "cpu") return std::nullopt;
    // user nice system idle iowait irq softirq steal; guest time is already in user/nice.
    std::uint64_t total = 0;
    for (int field = 0; field < 8; ++field) {
        std::uint64_t ticks = 0;
        if (!(stat >> ticks)) return std::nullopt;
        total += ticks;
    }
    long ticksPerSecond = sysconf(_SC_CLK_TCK);
    if (ticksPerSecond <= 0) return std::nullopt;
    return static_cast<double>(total) / static_cast<double>(ticksPerSecond);
}

std::optional<double> ProcessSeconds() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return std::nullopt;
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// fdinfo entries in file-descriptor order, so "first" means the lowest descriptor.
std::vector<int> OpenDescriptors() {
    std::vector<int> fds;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fdinfo", error)) {
        if (auto fd = ParseUnsigned(entry.path().filename().string())) fds.push_back(static_cast<int>(*fd));
    }
    std::sort(fds.begin(), fds.end());
    return fds;
}

}  // namespace

double CpuUsageRing::Sample(double machineTime, double processTime) {
    double machineDelta = machineTime - previousMachine;
    double processDelta = processTime - previousProcess;
    previousMachine = machineTime;
    previousProcess = processTime;
    if (machineDelta == 0.0) return 0.0;

    samples[next] = static_cast<float>(processDelta * 100.0 / machineDelta);
    next = (next + 1) % kSize;
    if (next == 0) filled = true;
    std::size_t count = filled ? kSize : next;
    return std::accumulate(samples.begin(), samples.begin() + count, 0.0) / static_cast<double>(count);
}

std::optional<std::uint64_t> ParseDrmFdinfoBytes(const std::string& text) {
    RegionTotals total;
    RegionTotals memory;
    bool isDrm = false;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string key = line.substr(0, colon);
        if (key == "drm-driver") isDrm = true;
        bool isTotal = key.starts_with("drm-total-");
        if (!isTotal && !key.starts_with("drm-memory-")) continue;

        std::istringstream value(line.substr(colon + 1));
        std::string number;
        std::string unit;
        value >> number >> unit;
        auto amount = ParseUnsigned(number);
        if (!amount) continue;
        std::string region = key.substr(isTotal ? 10 : 11);
        (isTotal ? total : memory).Add(region, *amount * UnitFactor(unit));
    }
    if (!isDrm) return std::nullopt;
    if (total.seen) return total.Bytes();
    if (memory.seen) return memory.Bytes();
    return std::nullopt;
}

}  // namespace orv

std::uint64_t GetRAM_MB() {
    std::ifstream statm("/proc/self/statm");
    std::uint64_t sizePages = 0;
    std::uint64_t residentPages = 0;
    if (!(statm >> sizePages >> residentPages)) return 0;
    long pageSize = sysconf(_SC_PAGESIZE);
    if (pageSize <= 0) return 0;
    return residentPages * static_cast<std::uint64_t>(pageSize) / orv::kMiB;
}

double GetCPU_UsagePercent() {
    static orv::CpuUsageRing ring;  // UI thread only, like the rest of the statistics
    std::optional<double> machine = orv::MachineSeconds();
    std::optional<double> process = orv::ProcessSeconds();
    if (!machine || !process) return -1.0;
    return ring.Sample(*machine, *process);
}

std::uint64_t GetUsedVRAM_MB() {
    for (int fd : orv::OpenDescriptors()) {
        std::string info = orv::ReadWholeFile("/proc/self/fdinfo/" + std::to_string(fd));
        if (auto bytes = orv::ParseDrmFdinfoBytes(info)) return *bytes / orv::kMiB;
    }
    return 0;
}

// Process statistics: the CPU sampling ring and the DRM fdinfo reading with known inputs,
// then plausible live figures for this process.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "core/system_stats_internal.h"
#include "orvCore/platform_helpers.h"

namespace {

TEST(CpuUsageRing, AveragesTheSamplesSoFarThenTheLastThirty) {
    orv::CpuUsageRing ring;
    // The first reading is measured against zero: 5 of 100 -> 5 %.
    EXPECT_DOUBLE_EQ(ring.Sample(100, 5), 5.0);
    // Machine time did not move: 0, and nothing enters the ring.
    EXPECT_DOUBLE_EQ(ring.Sample(100, 6), 0.0);
    EXPECT_DOUBLE_EQ(ring.Sample(200, 21), 10.0);  // sample 15 %, mean of 5 and 15
    for (int i = 0; i < 28; ++i) ring.Sample(300 + 100.0 * i, 31 + 10.0 * i);
    // 30 samples now (5, 15, 28 x 10); the next one replaces the oldest (5).
    EXPECT_NEAR(ring.Sample(3100, 301 + 40), (15 + 28 * 10 + 40) / 30.0, 1e-4);
}

TEST(DrmFdinfo, ReadsLocalMemoryOfADrmClient) {
    struct Case {
        const char* name;
        const char* text;
        std::optional<std::uint64_t> bytes;
    } cases[] = {
        {"amdgpu, vram over gtt",
         "pos:\t0\nflags:\t02100002\ndrm-driver:\tamdgpu\ndrm-client-id:\t14\n"
         "drm-memory-vram:\t20480 KiB\ndrm-memory-gtt:\t2048 KiB\ndrm-memory-cpu:\t0 KiB\n",
         20480ull * 1024},
        {"i915, total over memory, local0 only",
         "drm-driver:\ti915\ndrm-client-id:\t3\ndrm-total-system0:\t4 MiB\ndrm-total-local0:\t8 MiB\n"
         "drm-memory-local0:\t1 MiB\n",
         8ull << 20},
        {"integrated, no local region: everything", "drm-driver:\tpanfrost\ndrm-total-memory:\t3000\n", 3000},
        {"gigabytes", "drm-driver:\txe\ndrm-total-vram0:\t2 GiB\n", 2ull << 30},
        {"DRM without memory figures", "drm-driver:\tv3d\ndrm-client-id:\t1\ndrm-engine-render:\t5 ns\n",
         std::nullopt},
        {"not a DRM entry", "pos:\t0\nflags:\t02\nmnt_id:\t24\ndrm-memory-vram:\t4 KiB\n", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(orv::ParseDrmFdinfoBytes(c.text), c.bytes);
    }
}

TEST(SystemStats, LiveFiguresArePlausible) {
    std::uint64_t before = GetRAM_MB();
    EXPECT_GT(before, 0u);
    std::vector<char> block(64u << 20, 1);  // written, so resident
    EXPECT_GE(GetRAM_MB(), before + 32);
    EXPECT_EQ(block[12345], 1);

    GetCPU_UsagePercent();
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(60);
    volatile unsigned spin = 0;
    while (std::chrono::steady_clock::now() < end) spin = spin + 1;
    double percent = GetCPU_UsagePercent();
    EXPECT_GT(percent, 0.0);
    EXPECT_LE(percent, 100.0);

    EXPECT_EQ(GetUsedVRAM_MB(), 0u) << "this test opened no DRM device";
}

}  // namespace

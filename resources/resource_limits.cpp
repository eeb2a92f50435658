// The limits on what a file from outside may cost, taken from the "settings" set.
#include <cstddef>
#include <cstdint>
#include <limits>

#include "orvLua/state.h"
#include "orvLua/table.h"
#include "orvResources/resource_factories.h"
#include "orvResources/resources_globals.h"
#include "orvCore/settings_values.h"

// Collects optional overrides for image decoding and Lua data files and hands each group to its
// owner, gTextureService or orvlua. Each struct keeps the values it was constructed with unless
// PositiveSetting yields a number, so an absent setting changes nothing; the entry limit falls
// back to kDataEntryLimit instead.
void ApplyResourceLimitSettings() {
    using orv::PositiveSetting;
    // 2^40 MiB shifted left by 20 is 2^60 bytes, which still fits 64 bits; 512 MiB becomes
    // 536870912 bytes.
    constexpr std::uint64_t kMiBLimit = std::uint64_t{1} << 40;
    ImageLimits images;
    if (const auto side = PositiveSetting("image_max_side", std::numeric_limits<std::int32_t>::max()))
        images.maxSide = static_cast<std::int32_t>(*side);
    if (const auto mib = PositiveSetting("image_max_decoded_mib", kMiBLimit))
        images.maxDecodedBytes = *mib << 20;
    gTextureService.SetImageLimits(images);

    orvlua::DataLimits data;
    if (const auto budget =
            PositiveSetting("data_instruction_budget", std::numeric_limits<std::uint64_t>::max()))
        data.instructionBudget = *budget;
    if (const auto mib = PositiveSetting("data_memory_limit", kMiBLimit))
        data.memoryLimit = static_cast<std::size_t>(*mib << 20);
    orvlua::SetDefaultDataLimits(data);
    const auto entries = PositiveSetting("data_max_entries", std::numeric_limits<std::size_t>::max());
    orvlua::SetDataEntryLimit(entries ? static_cast<std::size_t>(*entries) : orvlua::kDataEntryLimit);
}

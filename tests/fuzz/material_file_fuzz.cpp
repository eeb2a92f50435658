// Fuzzes the material file reader: the input bytes are a material file from an archive,
// run in its own data state and read key by key. Smaller limits than the defaults keep the
// fuzzer fast; what they show (no hang, no exhaustion) holds for any limits.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "quiet_streams.h"
#include "resources/material_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool muted = (orv::fuzz::MuteStandardStreams(), true);
    (void)muted;
    const orvlua::DataLimits limits{2'000'000, std::size_t(32) << 20};
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    orv::res::ReadMaterialFromBytes(bytes, "materials/fuzz.mat", limits);
    return 0;
}

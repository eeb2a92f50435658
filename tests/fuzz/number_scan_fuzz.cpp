// Differential fuzzing of the comma scans: for any text, ScanCommaFloats with two and
// three numbers must read exactly what the C library's sscanf reads in the C locale.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "orvCore/number_text.h"

namespace {

bool SameFloat(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

void Compare(const std::string& text, int count, const char* format) {
    float ours[3] = {-7.0f, -7.0f, -7.0f};
    float reference[3] = {-7.0f, -7.0f, -7.0f};
    const int got = orv::ScanCommaFloats(text, count, ours);
    const int expected = std::sscanf(text.c_str(), format, &reference[0], &reference[1], &reference[2]);
    if (got != (expected < 0 ? 0 : expected)) std::abort();
    for (int i = 0; i < 3; ++i) {
        if (!SameFloat(ours[i], reference[i])) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Compare(text, 2, "%f,%f");
    Compare(text, 3, "%f,%f,%f");
    return 0;
}

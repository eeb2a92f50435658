// Random identities of variable nodes: one generator, seeded once from the system.
#include "orvEditor/internal_id.h"

#include <cinttypes>
#include <cstdio>
#include <limits>
#include <random>

std::string MakeInternalId() {
    static std::mt19937 generator{std::random_device{}()};
    static std::uniform_int_distribution<std::uint64_t> distribution(
        0, std::numeric_limits<std::uint64_t>::max());
    char text[17];
    std::snprintf(text, sizeof text, "%" PRIx64, distribution(generator));
    return text;
}

// Random identities of variable nodes.
#pragma once

#include <string>

// A uniformly drawn 64-bit value in lower-case hexadecimal without leading zeros
// ("ff" for 255). Frame thread only.
std::string MakeInternalId();

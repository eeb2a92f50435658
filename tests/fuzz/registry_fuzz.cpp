// Calls every registered function by name with arbitrary argument texts (any count).
// Input: a function index byte, then the argument texts separated by NUL bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "orvEditor/function_registry.h"
#include "quiet_streams.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool muted = (orv::fuzz::MuteStandardStreams(), true);
    (void)muted;
    if (size < 1) return 0;
    const auto& list = GetFunctionRegistry();
    if (list.empty()) return 0;
    const FunctionDescriptor& d = list[data[0] % list.size()];
    std::vector<std::string> args;
    std::string current;
    for (std::size_t i = 1; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current.push_back(static_cast<char>(data[i]));
        }
    }
    if (size > 1) args.push_back(current);
    d.invoker(args);
    // The console and node graph call with exactly paramCount texts.
    args.resize(d.paramCount);
    d.invoker(args);
    return 0;
}

// Fuzzes the variables-file reader: the input bytes are one variables file, run as data
// and registered into a fresh registry. Nothing may crash or hang (a file that runs away
// meets the instruction budget), and a file that fails registers nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "editor/nodegraph/variables_file.h"
#include "orvCore/graph_variable_registry.h"
#include "quick_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = orv::fuzz::QuietAndQuick();
    (void)ready;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    GraphVariableRegistry registry;
    std::string error;
    const bool ok = orv::nodegraph::RegisterVariablesChunk(bytes, "fuzz_vars.lua", registry, error);
    if (!ok && !registry.GetVariables().empty()) std::abort();
    if (!ok && error.empty()) std::abort();  // a failure always says why
    return 0;
}

// Fuzzes the text setters: the first input byte picks the variable's type code (every
// code the registries know plus unknown ones), the rest is the value text, written
// through SetRegisteredFromString and GraphVariableRegistry::SetLocalFromString.
// Parse-failure lines on the error stream are dropped to keep the output readable.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "orvCore/graph_variable_registry.h"
#include "orvCore/variable_registry.h"
#include "quiet_streams.h"

namespace {

// Storage of every type, shared by the entry under test.
struct Storage {
    bool flag = false;
    int integer = 0;
    float number = 0.0f;
    std::string text;
    std::vector<int> ints;
    std::vector<float> floats;
    std::vector<std::string> texts;
    float floats4[4] = {};

    void* For(VarType type) {
        switch (type) {
            case VarType::Bool:
                return &flag;
            case VarType::Int:
                return &integer;
            case VarType::Float:
                return &number;
            case VarType::String:
                return &text;
            case VarType::VectorInt:
                return &ints;
            case VarType::VectorFloat:
                return &floats;
            case VarType::VectorString:
                return &texts;
            default:
                return floats4;  // vec3, vec2, four floats and unknown codes
        }
    }
};

void Apply(void (*set)(const std::string&)) {
    try {
        set("fuzz_var");
    } catch (const std::invalid_argument&) {
    } catch (const std::out_of_range&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool muted = (orv::fuzz::MuteStandardStreams(), true);
    (void)muted;
    if (size == 0) return 0;

    const VarType type = static_cast<VarType>(data[0] % 12);
    static std::string value;
    value.assign(reinterpret_cast<const char*>(data) + 1, size - 1);

    static Storage globalStorage;
    static Storage localStorage;
    static GraphVariableRegistry local;
    RegisterVariable("fuzz_var", globalStorage.For(type), type);
    local.RegisterVariable("fuzz_var", localStorage.For(type), type);

    Apply([](const std::string& name) { SetRegisteredFromString(name, value); });
    Apply([](const std::string& name) { local.SetLocalFromString(name, value); });
    return 0;
}

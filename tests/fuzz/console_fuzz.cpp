// Runs arbitrary console lines (one per input line) through ConsoleCommands::ExecuteCommand
// with the built-ins and a variable of every type registered.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "orvCore/console_commands.h"
#include "orvCore/variable_registry.h"
#include "orvCore/vec_types.h"
#include "quiet_streams.h"

namespace {

// Backing storage for the registered variables, with one member for each type that Setup
// registers.
struct Globals {
    bool flag = false;
    int count = 0;
    float speed = 0.0f;
    std::string title;
    std::vector<int> ids;
    std::vector<float> weights;
    std::vector<std::string> names;
    Vec3 pos;
    Vec2 uv;
    float tint[4] = {};
};

bool Setup() {
    orv::fuzz::MuteStandardStreams();
    // Static because the registry is given the addresses of these members, which must stay valid
    // for every later input.
    static Globals g;
    RegisterVariable("flag", &g.flag, VarType::Bool);
    RegisterVariable("count", &g.count, VarType::Int);
    RegisterVariable("speed", &g.speed, VarType::Float);
    RegisterVariable("title", &g.title, VarType::String);
    RegisterVariable("ids", &g.ids, VarType::VectorInt);
    RegisterVariable("weights", &g.weights, VarType::VectorFloat);
    RegisterVariable("names", &g.names, VarType::VectorString);
    RegisterVariable("pos", &g.pos, VarType::Vec3);
    RegisterVariable("uv", &g.uv, VarType::Vec2);
    RegisterVariable("tint", g.tint, VarType::Float4);
    ConsoleCommands::InitBuiltInCommands();
    // One name is a prefix of the other, so a line beginning with "show grid" fits both.
    ConsoleCommands::RegisterCommand("show grid", [](const std::vector<std::string>&) {});
    ConsoleCommands::RegisterCommand("show", [](const std::vector<std::string>&) {});
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Setup runs on the first call only, so values set by one input carry over to the next.
    static const bool ready = Setup();
    (void)ready;
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    // With <=, "a\n" runs "a" and then, at start == 2, an empty line; empty input also runs one
    // empty line.
    while (start <= input.size()) {
        const std::size_t end = input.find('\n', start);
        const std::size_t stop = end == std::string::npos ? input.size() : end;
        ConsoleCommands::ExecuteCommand(input.substr(start, stop - start));
        // After the last line stop is input.size(), so start passes it and the loop ends.
        start = stop + 1;
    }
    return 0;
}

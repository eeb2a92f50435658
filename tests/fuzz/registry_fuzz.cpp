// Calls every registered function by name with arbitrary argument texts (any count).
// Input: a function index byte, then the argument texts separated by NUL bytes.
// Runs in a scratch deployed tree (working folder bin/), so functions that write files
// (projects, UI state) write there; what they write is removed after every input.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "orvEditor/function_registry.h"
#include "orvModelCreator/model_creator.h"
#include "orvRender/render_commands.h"
#include "quiet_streams.h"

namespace {

// A temporary deployed tree, removed when the fuzzer exits.
struct ScratchTree {
    std::filesystem::path root;
    ScratchTree() {
        char pattern[] = "/tmp/orv_registry_fuzz_XXXXXX";
        if (!mkdtemp(pattern)) abort();
        root = pattern;
        std::filesystem::create_directories(root / "bin");
        std::filesystem::current_path(root / "bin");
    }
    ~ScratchTree() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    // Drops what the last input wrote, so the tree stays small.
    void Clean() const {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(root, ignored))
            if (entry.path().filename() != "bin") std::filesystem::remove_all(entry.path(), ignored);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool muted = (orv::fuzz::MuteStandardStreams(), true);
    (void)muted;
    static const ScratchTree tree;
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
    // The stand-ins record every call; keep their logs from growing over a long run.
    orvrender::ResetState();
    orvmc::ResetState();
    tree.Clean();
    return 0;
}
